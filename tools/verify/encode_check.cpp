/*
 * Encodes a generated clip through TaviMake, records the encoder's reconstruction of each frame,
 * then decodes the written file and checks it against both. picture produces each frame's pixels,
 * readChord is the pull callback that fills both audio tracks and keeps a copy of every sample in
 * its Chord, and keep appends each reconstructed frame to a Reconstructions. The observer is
 * installed before the first TaviMakePutVideo and stays in place until TaviMakeClose returns.
 * After that the decoder's frames are compared plane by plane with what keep stored, and each
 * decoded picture and track is measured against what the encoder was given.
 */
#include "encode_check.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "qelutil_tavidec.h"
#include "quality.h"
#include "session/reconstruction_observer.h"
#include "tavimake.h"

namespace verify {
namespace {

// Frame t of the clip: blue, green, red, alpha bytes of a soft background
// with a textured disc and a bar that move.
std::vector<uint8_t> picture(uint32_t width, uint32_t height, uint32_t t) {
    std::vector<uint8_t> pixels(size_t{width} * height * 4);
    // With sin and cos in [-1, 1], the centre's x runs from -0.1 to 0.7 of the width, so the disc
    // can slide partly off the left edge. Its y runs from 0.2 to 0.8 of the height. For example,
    // frame 0 at 160 x 120 gives a centre of (48, 96) and a radius of 30.
    const double cx = width * (0.3 + 0.4 * std::sin(t * 0.11));
    const double cy = height * (0.5 + 0.3 * std::cos(t * 0.07));
    const double radius = std::min(width, height) / 4.0;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t *p = &pixels[(size_t{y} * width + x) * 4];
            const double dx = x - cx, dy = y - cy;
            const bool disc = dx * dx + dy * dy < radius * radius;
            // Six-column stripes repeat every 64 columns and move 2 columns per frame. They only
            // change green outside the disc.
            const bool bar = (x + 2 * t) % 64 < 6;
            const double texture = 20 * std::sin(x * 0.7) * std::cos(y * 0.5);
            // Clamping before the cast keeps out-of-range values from wrapping. For example, the
            // background's blue of 90 + y / 2 would pass 255 once y is above 330.
            p[0] =
                static_cast<uint8_t>(std::clamp(disc ? 60 + texture : 90.0 + y / 2.0, 0.0, 255.0));
            p[1] = static_cast<uint8_t>(std::clamp(disc  ? 170 + texture
                                                   : bar ? 40.0
                                                         : 60 + x / 3.0,
                                                   0.0, 255.0));
            p[2] = static_cast<uint8_t>(
                std::clamp(disc ? 210 - texture : 120.0 + (x + y) / 4.0, 0.0, 255.0));
            // The disc is opaque. Elsewhere alpha is 3x + y kept to its low byte, so every alpha
            // value occurs.
            p[3] = static_cast<uint8_t>(disc ? 255 : (x * 3 + y) & 0xFF);
        }
    }
    return pixels;
}

// A chord spread over the mid and high bands, with a slow vibrato.
struct Chord {
    // sampleRate and channels must match the track whose userData points here. frame counts the
    // sample frames already produced, so the waveform continues across calls. delivered holds
    // every sample handed out, interleaved, and is the source for the SNR.
    uint32_t sampleRate, channels;
    uint64_t frame = 0;
    std::vector<int16_t> delivered;
};

// Only whole sample frames are written: bytesWanted / (2 x channels) of them, for example 1024 for
// 4096 bytes of stereo. A leftover partial frame is neither written nor counted. Each tone is a
// {frequency, amplitude} pair, and a tone is used only below half the sample rate. All six pass at
// both 22050 and 44100 Hz. The amplitudes add up to 11300, so the clamp to 16 bits never cuts a
// peak.
uint32_t QEL_CALL readChord(void *, void *userData, void *buffer, uint32_t bytesWanted) {
    static const double tones[][2] = {{1320, 1500}, {2640, 3000}, {3960, 2500},
                                      {5280, 2000}, {7920, 1500}, {10560, 800}};
    auto &chord = *static_cast<Chord *>(userData);
    auto *out = static_cast<int16_t *>(buffer);
    const uint32_t frames = bytesWanted / (2 * chord.channels);
    for (uint32_t i = 0; i < frames; ++i, ++chord.frame) {
        const double t = static_cast<double>(chord.frame) / chord.sampleRate;
        // Scales every frequency by up to ±0.2 %, five times a second.
        const double vibrato = 1.0 + 0.002 * std::sin(2 * std::numbers::pi * 5 * t);
        for (uint32_t ch = 0; ch < chord.channels; ++ch) {
            double v = 0;
            for (const auto &tone : tones)
                if (tone[0] * 2 < chord.sampleRate)
                    v +=
                        tone[1] * std::sin(2 * std::numbers::pi * tone[0] * vibrato * t + 0.1 * ch);
            *out = static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
            chord.delivered.push_back(*out++);
        }
    }
    return frames * 2 * chord.channels;
}

uint32_t QEL_CALL printErrors(uint32_t kind, void *, const char *text) {
    // Only messages of kind 2 are printed; every other kind is dropped.
    if (kind == 2) std::fprintf(stderr, "tavi-verify: encoder: %s\n", text);
    return 0;
}

struct Reconstructions {
    // Entries are appended in the order keep is called. The check indexes them by the decoder's
    // frame number.
    std::vector<std::vector<uint8_t>> planes[4];  // per plane, per frame
    std::vector<bool> keys;
};

void keep(void *context, const TaviMakeSession &, const tavi::ReconstructedFrame &r) {
    auto &kept = *static_cast<Reconstructions *>(context);
    for (int p = 0; p < 4; ++p)
        kept.planes[p].emplace_back(
            r.planes[p], r.planes[p] ? r.planes[p] + size_t{r.widths[p]} * r.heights[p] : nullptr);
    kept.keys.push_back(r.key);
}

}  // namespace

bool encodeCheck(const EncodeCheckOptions &o, std::FILE *out) {
    // Both Chords start at frame 0 with nothing delivered. Their rates and channel counts match
    // the two tracks below.
    Chord chords[] = {{22050, 1, 0, {}}, {44100, 2, 0, {}}};
    const TaviAudioParams tracks[] = {{1, 22050, 16, 1, 0, &chords[0], readChord},
                                      {2, 44100, 16, 2, 4, &chords[1], readChord}};
    TaviMakeSession *session =
        TaviMake(o.output.c_str(), static_cast<int32_t>(4 * o.width), o.width, o.height, o.frames,
                 10, o.flags, 25, 1, 2, tracks, 8, printErrors);
    if (!session) {
        std::fprintf(out, "verification FAILED: the encoder refused to open %s\n",
                     o.output.c_str());
        // Returning here is safe because the observer has not been installed yet.
        return false;
    }
    Reconstructions kept;
    // The previous slot is put back straight after TaviMakeClose. This must happen before the
    // function returns, or the hook would be left pointing at the local kept.
    const tavi::ObserverSlot before = tavi::observeReconstructions({keep, &kept});
    for (uint32_t f = 0; f < o.frames; ++f) {
        // picture depends only on its arguments, so the PSNR loop below can rebuild the same input
        // frame.
        const std::vector<uint8_t> pixels = picture(o.width, o.height, f);
        TaviMakePutVideo(session, o.rate, o.rate * 3, 0, 0, 0, pixels.data());
    }
    const uint32_t size = TaviMakeClose(session, 0);
    tavi::observeReconstructions(before);
    std::fprintf(out, "Encoded %u frames of %u x %u into %s (%u bytes)\n", o.frames, o.width,
                 o.height, o.output.c_str(), size);

    char error[512];
    // The deleter closes the decoder on every return path below.
    std::unique_ptr<TaviDecoder, void (*)(TaviDecoder *)> decoder(
        TaviDecOpen(o.output.c_str(), TAVIDEC_PIXELS, error, sizeof error),
        [](TaviDecoder *d) { TaviDecClose(d); });
    if (!decoder) {
        std::fprintf(out, "verification FAILED: %s\n", error);
        return false;
    }
    TaviDecInfo info;
    TaviDecGetInfo(decoder.get(), &info);
    uint32_t identical = 0, decoded = 0;
    PsnrSeries series;
    std::vector<std::string> faults;
    TaviDecFrame frame;
    int32_t status;
    // 1 means a frame was delivered, 0 means the end, and a negative value is an error, which is
    // recorded after the loop.
    while ((status = TaviDecNextFrame(decoder.get(), &frame)) == 1) {
        ++decoded;
        // A frame number outside the recorded range counts as differing, which avoids indexing
        // past kept.
        bool same = frame.frame < kept.keys.size() && (frame.key != 0) == kept.keys[frame.frame];
        for (int p = 0; same && p < 4; ++p) {
            const std::vector<uint8_t> &want = kept.planes[p][frame.frame];
            const size_t bytes =
                frame.planes[p] ? size_t{frame.planeWidth[p]} * frame.planeHeight[p] : 0;
            // The sizes are compared first so that std::equal never reads past the decoded plane.
            same = bytes == want.size() && std::equal(want.begin(), want.end(), frame.planes[p]);
        }
        if (same) {
            ++identical;
        } else {
            faults.push_back("frame " + std::to_string(frame.frame) +
                             " differs from the encoder's reconstruction");
        }
        // The decoded picture is the host's less what an odd size loses to
        // the scaling.
        series.add(frame.frame,
                   picturePsnr(picture(o.width, o.height, frame.frame).data(), size_t{4} * o.width,
                               frame.pixels, size_t{4} * info.pictureWidth, info.pictureWidth,
                               info.pictureHeight));
    }
    if (status < 0) faults.push_back(TaviDecError(decoder.get()));
    // This catches frames lost at either end: the encoder reconstructing fewer frames than asked,
    // or the file holding fewer.
    if (kept.keys.size() != o.frames || decoded != o.frames)
        faults.push_back("the encoder reconstructed " + std::to_string(kept.keys.size()) +
                         " frames and the file holds " + std::to_string(decoded) + " of " +
                         std::to_string(o.frames));

    std::fprintf(out, "%u of %u frames decode to exactly the encoder's reconstruction\n", identical,
                 decoded);
    // With no frames, mean would be 0 and lowest would still be its initial 1e9, so nothing is
    // printed.
    if (decoded > 0)
        std::fprintf(out,
                     "PSNR of the decoded pictures against the encoder's input: mean %.2f dB, "
                     "lowest %.2f dB (frame %u)\n",
                     series.mean(), series.lowest, series.lowestFrame);
    // Only two tracks were written. The bound keeps tracks[t] and chords[t] in range even if the
    // file claims more.
    for (uint32_t t = 0; t < info.trackCount && t < 2; ++t) {
        std::vector<int16_t> samples, buffer(1 << 15);
        int32_t got;
        while ((got = TaviDecAudio(decoder.get(), t, buffer.data(),
                                   static_cast<uint32_t>(buffer.size()))) > 0)
            samples.insert(samples.end(), buffer.begin(), buffer.begin() + got);
        // The SNR is still printed over whatever was read before the error.
        if (got < 0) faults.push_back(TaviDecError(decoder.get()));
        std::fprintf(out, "track %u: %u Hz, %u channels, level %u: %zu samples, SNR %.2f dB\n", t,
                     tracks[t].sampleRate, tracks[t].channels, tracks[t].level, samples.size(),
                     soundSnr(chords[t].delivered, samples));
    }
    for (const std::string &fault : faults) std::fprintf(out, "  fault: %s\n", fault.c_str());
    if (!faults.empty()) {
        std::fprintf(out, "verification FAILED\n");
        return false;
    }
    std::fprintf(out, "verification: ok\n");
    return true;
}

}  // namespace verify
