/*
 * Appends one frame's record to the file. markFrameStart comes first and stores the start offset
 * and key bit at frameOffsets[framesWritten]. writeFrameRecord then writes the audio and planes
 * for that same index. Unless the file reports a write error, it also stores the end at the next
 * index and advances framesWritten. Each call holds the writer lock for its whole body.
 */
#include "driver/frame_record_writer.h"

#include <algorithm>

#include "audio/audio_track.h"
#include "driver/carried_planes.h"
#include "session/session_internal.h"

namespace tavi::driver {
namespace {

constexpr uint32_t roundUp4(uint32_t n) {
    // Rounds up to a multiple of 4: 5 gives 8, 8 stays 8.
    return (n + 3) & ~3u;
}

// A plane's data padded with zero bytes to a whole number of 32-bit words.
void putPlaneData(QELFileHandle *file, const uint8_t *data, uint32_t size) {
    static const uint8_t zeros[3] = {};
    QELFilePut(file, data, size);
    // Writes 0 to 3 zero bytes: a 5-byte plane gets 3.
    QELFilePut(file, zeros, roundUp4(size) - size);
}

// A size field holding the distance from its own start to the end of the
// data behind it, then the data.
void putSizedPlane(QELFileHandle *file, const uint8_t *data, uint32_t size) {
    // For a 5-byte plane the field holds 12: its own 4 bytes plus 8 padded data bytes.
    QELFilePut32(file, roundUp4(size) + 4);
    putPlaneData(file, data, size);
}

}  // namespace

uint32_t markFrameStart(TaviMakeSession &session, bool key) {
    WriterLock lock(session);
    const uint32_t start = QELFileGetPos(session.writer);
    session.frameOffsets[session.framesWritten] = start | (key ? 1u : 0u);
    return start;
}

WrittenRecord writeFrameRecord(TaviMakeSession &session, uint32_t frameStart,
                               const uint32_t (&sizes)[4], const uint32_t (&errors)[4]) {
    const CarriedPlanes carried = carriedPlanes(session);
    QELFileHandle *file = session.writer;
    WriterLock lock(session);
    const uint32_t frame = session.framesWritten;
    uint64_t errorTotal = 0;
    for (uint32_t e : errors) errorTotal += e;
    // Four 32-bit errors are added in 64 bits, then pinned at UINT32_MAX.
    session.frameErrors[frame] = static_cast<uint32_t>(std::min<uint64_t>(errorTotal, UINT32_MAX));

    for (uint32_t t = 0; t < session.audioTrackCount; t++)
        writeAudioPacket(file, session.audioTracks[t], frame, session.frameRateNum,
                         session.frameRateDen, &session);
    const uint32_t videoStart = QELFileGetPos(file);
    if (carried.present[3]) putSizedPlane(file, session.alphaOut, sizes[3]);
    putSizedPlane(file, session.yOut, sizes[0]);
    if (carried.present[1]) {
        putPlaneData(file, session.crOut, sizes[1]);
        putPlaneData(file, session.cbOut, sizes[2]);
    }
    const uint32_t frameEnd = QELFileGetPos(file);

    WrittenRecord record;
    record.bytes = frameEnd - frameStart;
    // The first frame is charged without its audio. With frameStart 100, videoStart 400 and
    // frameEnd 1400, bytes is 1300 and counted is 1000.
    record.counted = frame == 0 ? frameEnd - videoStart : record.bytes;
    session.largestFrame = std::max(session.largestFrame, record.bytes);
    session.fileSize = QELFileSize(file);
    // largestFrame and fileSize are already updated here. framesWritten stays put, so the next
    // markFrameStart reuses the same index entry.
    if (file->writeError) return record;
    session.frameOffsets[frame + 1] = frameEnd;
    session.framesWritten = frame + 1;
    record.written = true;
    return record;
}

}  // namespace tavi::driver
