/*
 * Decodes a Tavi file end to end: first every frame in order, then every track's sound in chunks
 * of 16384 values. It collects the counts and the decoder's messages into a DecodeCheck.
 */
#include "decode_check.h"

#include "qelutil_tavidec.h"

namespace qel::info {

DecodeCheck CheckDecoding(const std::string &path) {
    DecodeCheck check;
    char message[512] = "";
    TaviDecoder *decoder = TaviDecOpen(path.c_str(), 0, message, sizeof message);
    if (!decoder) {
        check.openError = message;
        return check;
    }
    check.opened = true;
    TaviDecInfo info{};
    TaviDecGetInfo(decoder, &info);
    check.frames = info.framesPresent;
    TaviDecFrame frame{};
    for (uint32_t f = 0; f < info.framesPresent; ++f) {
        const int32_t result = TaviDecNextFrame(decoder, &frame);
        // A result of 0 ends the frames early; a positive result is a decoded frame and a negative
        // one a failure.
        if (result == 0) break;
        if (result > 0) {
            ++check.decoded;
        } else if (check.failed++ == 0) {
            check.firstFailure = TaviDecError(decoder);
        }
    }
    std::vector<int16_t> samples(16384);
    for (uint32_t t = 0; t < info.trackCount; ++t) {
        TrackCheck track;
        for (;;) {
            const int32_t got = TaviDecAudio(decoder, t, samples.data(), uint32_t(samples.size()));
            // A track ends at 0 or on an error, whose message is kept.
            if (got <= 0) {
                if (got < 0) {
                    track.ok = false;
                    track.error = TaviDecError(decoder);
                }
                break;
            }
            // got counts 16-bit values, so the bytes are twice that.
            track.bytes += 2 * uint64_t(got);
        }
        check.tracks.push_back(track);
    }
    TaviDecClose(decoder);
    return check;
}

}  // namespace qel::info
