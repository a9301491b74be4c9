// Services of the encoding session that the other stages of the encoder use:
// status and error reports to the host, the single-block allocator, the
// millisecond clock and the two interlocks that keep a header rewrite and the
// frame writes apart.
#pragma once

#include <cstdint>

#include "qelfile.h"
#include "tavimake.h"

namespace tavi {

constexpr uint32_t kCallbackStatus = 1;
constexpr uint32_t kCallbackError = 2;

// When the session has a callback: statusFrame = frame, then the callback with
// kind 1 and text; a nonzero answer sets cancelFlag. The frame driver passes
// the frame number, the plane encoder -1.
void reportStatus(TaviMakeSession &session, const char *text, int32_t frame);

// A kind-2 message, when a callback is given. record is the callback's second
// argument (the session, the mixer's status record, or null).
void reportError(TaviMakeCallback callback, void *record, const char *text);

// Single-block allocation: reserve every buffer, then allocate them all at
// once behind a head area. The reservation table (1024 entries) belongs to
// the calling thread, so sessions on different threads cannot disturb each
// other; a reservation sequence must not be interleaved with another one on
// the same thread.
void reserveBufferAt(void *pointerField, uint64_t size);
template <typename T>
void reserveBuffer(T *&pointerField, uint64_t size) {
    reserveBufferAt(static_cast<void *>(&pointerField), size);
}
// One qelmalloc block of headSize rounded up to 16 plus every reservation
// (each rounded up to 16, in order of reservation); fills every reserved
// pointer field and empties the table. Null (table emptied as well) when the
// block cannot be had, is larger than the allocator serves, or more than 1024
// buffers were reserved. The head is at the start of the block.
void *allocateReserved(uint64_t headSize);

// Bytes reserved for each compressed plane (yOut ... alphaOut) of a plane of
// planeBytes pixels: room for any plane bitstream, well above planeBytes x 11 / 10.
// The plane encoder keeps its output within it.
constexpr uint64_t planeOutputCapacity(uint64_t planeBytes) {
    return planeBytes > (UINT64_MAX - 4096) / 2 ? UINT64_MAX : planeBytes * 2 + 4096;
}

// Milliseconds of a monotonic clock, wrapping at 32 bits (nextFlushTime).
uint32_t clockMilliseconds();

// Writer lock: held around every sequence of writes that belongs together (a
// frame record, the header at open, the disk flush, the close). Waits while a
// header rewrite owns the file or another writer (the host's flush on its
// thread) is inside it; not reentrant. Fields a header rewrite reads
// (framesWritten, largestFrame, frameOffsets, the tracks' maxDecoded) change
// only under it.
class WriterLock {
public:
    explicit WriterLock(TaviMakeSession &session);
    ~WriterLock();
    WriterLock(const WriterLock &) = delete;
    WriterLock &operator=(const WriterLock &) = delete;

private:
    TaviMakeSession &session_;
};

// Header-rewrite lock: owns the file once no writer is inside it and no
// other rewrite runs; gives up (false) after timeoutMs.
bool takeForHeaderRewrite(TaviMakeSession &session, uint32_t timeoutMs);
void releaseHeaderRewrite(TaviMakeSession &session);

}  // namespace tavi
