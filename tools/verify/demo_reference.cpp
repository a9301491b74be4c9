/*
 * Checks a file made by the demo against the demo's own clip. Each decoded frame is compared with
 * the clip redrawn for that frame number at the decoded size, and the PSNR values are summed into
 * a series. When the file has a track, all of track 0 is read in 32768-sample chunks and compared
 * with the tone regenerated at the same rate, channels and sample count. The result is false when
 * the file fails to open or a decode call returns a negative value.
 */
#include "demo_reference.h"

#include <memory>
#include <vector>

#include "demo_clip.h"
#include "qelutil_tavidec.h"
#include "quality.h"

namespace verify {

bool compareWithDemoClip(const std::string &path, std::FILE *out) {
    // The custom deleter closes the decoder on every return path.
    std::unique_ptr<TaviDecoder, void (*)(TaviDecoder *)> decoder(
        TaviDecOpen(path.c_str(), TAVIDEC_PIXELS, nullptr, 0),
        [](TaviDecoder *d) { TaviDecClose(d); });
    if (!decoder) return false;
    TaviDecInfo info;
    TaviDecGetInfo(decoder.get(), &info);
    PsnrSeries series;
    std::vector<uint8_t> clip;
    TaviDecFrame frame;
    int32_t status;
    // A status of 1 delivers a frame; any other value ends the loop, and negative values are
    // checked as errors after it.
    while ((status = TaviDecNextFrame(decoder.get(), &frame)) == 1) {
        demo::drawClipFrame(clip, info.pictureWidth, info.pictureHeight, frame.frame);
        // Both buffers are 4 bytes per pixel, so the same pitch serves the clip and the decoded
        // pixels.
        const size_t pitch = size_t{4} * info.pictureWidth;
        series.add(frame.frame, picturePsnr(clip.data(), pitch, frame.pixels, pitch,
                                            info.pictureWidth, info.pictureHeight));
    }
    if (status < 0) return false;
    std::fprintf(out,
                 "PSNR of the decoded pictures against the demo's clip: mean %.2f dB, lowest "
                 "%.2f dB (frame %u), over %u frames\n",
                 series.mean(), series.lowest, series.lowestFrame, series.count);
    // A file without sound counts as a success once the pictures are compared.
    if (info.trackCount == 0) return true;
    TaviDecTrack track;
    TaviDecGetTrack(decoder.get(), 0, &track);
    std::vector<int16_t> decoded, buffer(1 << 15);
    int32_t got;
    while ((got = TaviDecAudio(decoder.get(), 0, buffer.data(),
                               static_cast<uint32_t>(buffer.size()))) > 0)
        decoded.insert(decoded.end(), buffer.begin(), buffer.begin() + got);
    // An error after a partial read still fails, even though some samples were gathered.
    if (got < 0) return false;
    demo::Tone tone;
    tone.sampleRate = track.sampleRate;
    tone.channels = track.channels;
    std::vector<int16_t> source(decoded.size());
    // The last argument is a byte count, two per 16-bit sample, so the tone matches the decoded
    // length exactly.
    demo::readTone(nullptr, &tone, source.data(), static_cast<uint32_t>(2 * source.size()));
    std::fprintf(out, "SNR of track 0 against the demo's tone: %.2f dB over %zu samples\n",
                 soundSnr(source, decoded), decoded.size());
    return true;
}

}  // namespace verify
