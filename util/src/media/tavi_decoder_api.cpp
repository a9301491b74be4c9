// The decoder's C interface: a handle around the C++ decoder; no exception
// leaves it (a failed allocation becomes an ordinary failure).
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "media/tavi_decoder.h"
#include "qelutil_tavidec.h"

struct TaviDecoder {
    qel::media::TaviFileDecoder decoder;
    std::string error;  // what TaviDecError hands out
};

namespace {

using qel::media::TaviFileDecoder;

// The text is cut to size - 1 bytes and always terminated. Example: 13 characters into a size of 8
// keep 7 characters and the terminator. Nothing is written for a null destination or size 0.
void copyText(const std::string &text, char *destination, uint32_t size) {
    if (!destination || size == 0) return;
    const size_t count = std::min<size_t>(text.size(), size - 1);
    std::memcpy(destination, text.data(), count);
    destination[count] = '\0';
}

// Runs work, turning an exhausted memory into a failure of the decoder.
template <typename Work>
int32_t guarded(TaviDecoder *handle, Work work) {
    // A null handle fails without a message, since there is nowhere to keep one.
    if (!handle) return -1;
    try {
        return work(handle->decoder);
    } catch (const std::bad_alloc &) {
        // Once the handle's own error is set, TaviDecError returns it instead of the decoder's
        // message.
        handle->error = "out of memory";
    } catch (...) {
        handle->error = "internal failure";
    }
    return -1;
}

}  // namespace

extern "C" {

QEL_EXPORT TaviDecoder *QEL_CALL TaviDecOpen(const char *name, uint32_t flags, char *error,
                                             uint32_t errorSize) {
    TaviDecoder *handle = nullptr;
    std::string reason;
    try {
        handle = new TaviDecoder;
        // Only the TAVIDEC_PIXELS bit of flags is looked at.
        if (handle->decoder.open(name, (flags & TAVIDEC_PIXELS) != 0)) {
            // On success the caller's buffer is cleared, so stale text is not read as a failure.
            copyText("", error, errorSize);
            return handle;
        }
        reason = handle->decoder.error();
    } catch (const std::bad_alloc &) {
        reason = "out of memory";
    } catch (...) {
        reason = "internal failure";
    }
    // handle is null if the allocation itself threw, and deleting null does nothing. A decoder
    // that did open its file closes it in its destructor.
    delete handle;
    copyText(reason, error, errorSize);
    return nullptr;
}

QEL_EXPORT void QEL_CALL TaviDecClose(TaviDecoder *decoder) {
    delete decoder;
}

QEL_EXPORT const char *QEL_CALL TaviDecError(TaviDecoder *decoder) {
    if (!decoder) return "no decoder";
    // The decoder's message is copied in, so the returned pointer points into the handle; it stays
    // until a later call clears the handle's error.
    if (decoder->error.empty()) decoder->error = decoder->decoder.error();
    return decoder->error.c_str();
}

QEL_EXPORT int32_t QEL_CALL TaviDecGetInfo(TaviDecoder *decoder, TaviDecInfo *info) {
    if (!decoder || !info) return 0;
    const qel::media::TaviFileLayout &l = decoder->decoder.layout();
    *info = TaviDecInfo{static_cast<uint32_t>(l.version),
                        l.width,
                        l.height,
                        l.pictureWidth(),
                        l.pictureHeight(),
                        l.scaleMode(),
                        l.videoFlags & (TAVIDEC_GRAYSCALE | TAVIDEC_ALPHA),
                        l.framesPresent,
                        l.framesDeclared,
                        l.frameRateNum,
                        l.frameRateDen,
                        l.largestFrame,
                        l.fileSize,
                        static_cast<uint32_t>(l.tracks.size())};
    return 1;
}

QEL_EXPORT int32_t QEL_CALL TaviDecGetTrack(TaviDecoder *decoder, uint32_t track,
                                            TaviDecTrack *info) {
    if (!decoder || !info) return 0;
    const qel::media::TaviFileLayout &l = decoder->decoder.layout();
    if (track >= l.tracks.size()) return 0;
    const qel::media::TaviTrackEntry &t = l.tracks[track];
    *info = TaviDecTrack{t.id,           t.sampleRate(),  t.channels(),
                         t.sourceBits(), t.largestPacket, l.declaredAudioBytes(track)};
    return 1;
}

QEL_EXPORT int32_t QEL_CALL TaviDecNextFrame(TaviDecoder *decoder, TaviDecFrame *frame) {
    // Each working call clears the message first, so a failure reported by an earlier call is not
    // returned for this one.
    if (decoder) decoder->error.clear();
    return guarded(decoder, [&](TaviFileDecoder &d) -> int32_t {
        qel::media::FrameFacts facts;
        const int result = d.nextFrame(facts);
        // With a null frame, the frame is still decoded and the cursor still moves on; only the
        // report is left out.
        if (result != 1 || !frame) return result;
        *frame = TaviDecFrame{};
        frame->frame = facts.frame;
        frame->key = facts.key ? 1 : 0;
        frame->recordOffset = facts.recordOffset;
        frame->recordBytes = facts.recordBytes;
        frame->audioBytes = facts.audioBytes;
        for (int p = 0; p < qel::media::kPlaneCount; ++p) {
            frame->planeBytes[p] = facts.planeBytes[p];
            frame->planes[p] = d.plane(p);
            // Absent planes, and every plane before a successful decode, report 0 x 0.
            frame->planeWidth[p] = frame->planes[p] ? d.planeWidth(p) : 0;
            frame->planeHeight[p] = frame->planes[p] ? d.planeHeight(p) : 0;
        }
        frame->pixels = d.pixels();
        return 1;
    });
}

QEL_EXPORT int32_t QEL_CALL TaviDecSeekKey(TaviDecoder *decoder, uint32_t frame) {
    if (decoder) decoder->error.clear();
    return guarded(decoder, [&](TaviFileDecoder &d) -> int32_t {
        return static_cast<int32_t>(d.seekKey(frame));
    });
}

QEL_EXPORT int32_t QEL_CALL TaviDecAudio(TaviDecoder *decoder, uint32_t track, int16_t *samples,
                                         uint32_t capacity) {
    if (decoder) decoder->error.clear();
    return guarded(decoder, [&](TaviFileDecoder &d) -> int32_t {
        // The capacity is capped at 0x7FFFFFFF so that the count returned always fits int32_t.
        return static_cast<int32_t>(d.audio(track, samples, std::min(capacity, 0x7FFFFFFFu)));
    });
}

}  // extern "C"
