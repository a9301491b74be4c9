/*
 * Reads a whole file in one pass: it opens the decoder, copies each frame's planes and optional
 * pixels out of the decoder's memory, then drains every track's audio, and closes the decoder
 * after a failure too. The error field keeps the open's message, else the first frame failure,
 * else the first track failure. Frames decoded before a failure stay in the result.
 */
#include "decoded_file.h"

namespace decoder_test {

DecodedFile decodeFile(const std::string &path, uint32_t flags) {
    DecodedFile result;
    char error[512];
    // The message buffer is read only when the open returns null.
    TaviDecoder *decoder = TaviDecOpen(path.c_str(), flags, error, sizeof error);
    if (!decoder) {
        result.error = error;
        return result;
    }
    TaviDecGetInfo(decoder, &result.info);
    TaviDecFrame frame;
    int32_t status;
    // Status 1 means a frame was decoded; 0 ends the loop at the end of the file, and a negative
    // value ends it at the first failure.
    while ((status = TaviDecNextFrame(decoder, &frame)) == 1) {
        DecodedFrame copy;
        for (int p = 0; p < 4; ++p) {
            if (frame.planes[p])
                copy.planes[p].assign(
                    frame.planes[p],
                    frame.planes[p] + size_t{frame.planeWidth[p]} * frame.planeHeight[p]);
            // Clearing the pointers after the copy means the kept facts never point into the
            // decoder's memory once TaviDecClose has run.
            frame.planes[p] = nullptr;
        }
        // Pixels are four bytes for each pixel of the picture size in the file info; for example,
        // 37 x 21 gives 3108 bytes.
        if (frame.pixels)
            copy.pixels.assign(frame.pixels, frame.pixels + size_t{4} * result.info.pictureWidth *
                                                                result.info.pictureHeight);
        frame.pixels = nullptr;
        copy.facts = frame;
        result.frames.push_back(std::move(copy));
    }
    if (status < 0) result.error = TaviDecError(decoder);
    for (uint32_t t = 0; t < result.info.trackCount; ++t) {
        TaviDecTrack track;
        TaviDecGetTrack(decoder, t, &track);
        result.tracks.push_back(track);
        std::vector<int16_t> samples;
        int16_t buffer[3000];
        int32_t got;
        // Reads blocks of up to 3000 samples until the call returns 0 at the track's end or a
        // negative value on failure; later tracks are still read after an earlier one fails.
        while ((got = TaviDecAudio(decoder, t, buffer, 3000)) > 0)
            samples.insert(samples.end(), buffer, buffer + got);
        if (got < 0 && result.error.empty()) result.error = TaviDecError(decoder);
        result.audio.push_back(std::move(samples));
    }
    TaviDecClose(decoder);
    return result;
}

}  // namespace decoder_test
