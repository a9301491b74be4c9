/*
 * Writes test clips through the TaviMake encoder and keeps what went into them. Each track's
 * samples come from a read callback that records every sample it hands over, and each picture is a
 * repeatable moving pattern from clipPicture. While frames are fed, a reconstruction observer
 * copies every frame the encoder reconstructs. writeClip installs that observer before the first
 * frame and puts the previous one back after close. The returned Clip then holds the path, the
 * reconstructions and the exact source samples, ready to compare with a decode.
 */
#include "clip_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>

#include "session/reconstruction_observer.h"
#include "tavimake.h"

namespace decoder_test {
namespace {

// A chord with a slow vibrato and a little noise; its energy lies in the
// mid and high bands, where the audio coder's masking leaves most room.
const std::vector<ToneSpec> kSpreadChord = {{1320, 1500}, {2640, 3000}, {3960, 2500},
                                            {5280, 2000}, {7920, 1500}, {10560, 800}};

// Per-track state, passed to readTones as userData. The fixed seed 11 gives the same noise on
// every run. frame counts sample frames across calls so the tone's phase carries on, and delivered
// holds the interleaved samples in the order they were given.
struct ToneSource {
    TrackSpec plan;
    std::mt19937 random{11};
    std::normal_distribution<double> noise{0.0, 150.0};
    uint64_t frame = 0;
    std::vector<int16_t> delivered;
};

// Fills only whole sample frames of 2 bytes per channel and returns the bytes written. For
// example, a stereo request of 4099 bytes gives 1024 frames and returns 4096. Channels differ only
// by a 0.1 rad phase step and their own noise draw.
uint32_t QEL_CALL readTones(void *, void *userData, void *buffer, uint32_t bytesWanted) {
    auto &source = *static_cast<ToneSource *>(userData);
    const TrackSpec &plan = source.plan;
    const std::vector<ToneSpec> &tones = plan.tones.empty() ? kSpreadChord : plan.tones;
    auto *out = static_cast<int16_t *>(buffer);
    const uint32_t frames = bytesWanted / (2 * plan.channels);
    for (uint32_t i = 0; i < frames; ++i, ++source.frame) {
        const double t = static_cast<double>(source.frame) / plan.sampleRate;
        // The vibrato is a 5 Hz swing of plus or minus 0.2 percent in every tone's frequency.
        const double vibrato = 1.0 + 0.002 * std::sin(2.0 * std::numbers::pi * 5.0 * t);
        for (uint32_t ch = 0; ch < plan.channels; ++ch) {
            double v = source.noise(source.random);
            for (const ToneSpec &tone : tones)
                v += tone.amplitude *
                     std::sin(2.0 * std::numbers::pi * tone.frequency * vibrato * t + 0.1 * ch);
            // The clamp keeps the cast defined when summed amplitudes plus noise go past the int16
            // range.
            const auto sample = static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
            *out++ = sample;
            source.delivered.push_back(sample);
        }
    }
    return frames * 2 * plan.channels;
}

// Messages of kind 2 become a test failure carrying the encoder's text; every other kind is
// ignored.
uint32_t QEL_CALL failOnError(uint32_t kind, void *, const char *text) {
    if (kind == 2) ADD_FAILURE() << "encoder: " << text;
    return 0;
}

// Copies up to four planes, each widths[p] times heights[p] bytes. A null plane pointer leaves
// that plane empty.
void keepReconstruction(void *context, const TaviMakeSession &, const tavi::ReconstructedFrame &r) {
    auto &frames = *static_cast<std::vector<Reconstruction> *>(context);
    Reconstruction copy;
    copy.frame = r.frame;
    copy.key = r.key;
    for (int p = 0; p < 4; ++p) {
        if (r.planes[p])
            copy.planes[p].assign(r.planes[p], r.planes[p] + size_t{r.widths[p]} * r.heights[p]);
    }
    frames.push_back(std::move(copy));
}

bool keyRequested(const ClipSpec &plan, uint32_t f) {
    return std::find(plan.keyFrames.begin(), plan.keyFrames.end(), f) != plan.keyFrames.end();
}

}  // namespace

// Four bytes per pixel, with each byte wrapping modulo 256. A disc of radius 6 (dx²+dy² < 36)
// moves 3 pixels right and 2 down per frame, wrapping with a 4-pixel margin so it can sit partly
// off the edge. For width 16 at t=10, cx = 30 % 24 - 4 = 2. A 3-column bar repeats every 16
// columns and shifts one column per frame.
std::vector<uint8_t> clipPicture(uint32_t width, uint32_t height, uint32_t t) {
    std::vector<uint8_t> pixels(size_t{width} * height * 4);
    const int cx = static_cast<int>((t * 3) % (width + 8)) - 4;
    const int cy = static_cast<int>((t * 2) % (height + 8)) - 4;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t *p = &pixels[(size_t{y} * width + x) * 4];
            const int dx = static_cast<int>(x) - cx, dy = static_cast<int>(y) - cy;
            const bool disc = dx * dx + dy * dy < 36;
            const bool bar = (x + t) % 16 < 3;
            p[0] = static_cast<uint8_t>(disc ? 40 : x * 5 + t * 2);
            p[1] = static_cast<uint8_t>(disc ? 220 : bar ? 30 : y * 6);
            p[2] = static_cast<uint8_t>(disc ? 200 : (x + y) * 3 + t);
            p[3] = static_cast<uint8_t>(disc ? 255 : (x * 7 + y * 3) & 0xFF);
        }
    }
    return pixels;
}

Clip writeClip(const ClipSpec &plan, const std::string &path) {
    Clip clip;
    clip.path = path;
    // Held through unique_ptr so the addresses given to the encoder as userData stay put while the
    // vector grows.
    std::vector<std::unique_ptr<ToneSource>> sources;
    std::vector<TaviAudioParams> params;
    for (size_t t = 0; t < plan.tracks.size(); ++t) {
        sources.push_back(std::make_unique<ToneSource>());
        sources.back()->plan = plan.tracks[t];
        const TrackSpec &track = plan.tracks[t];
        // Track ids are 100 plus the track's index; samples are always 16 bits.
        params.push_back({static_cast<uint32_t>(100 + t), track.sampleRate, 16, track.channels,
                          track.level, sources.back().get(), readTones});
    }
    TaviMakeSession *session = TaviMake(
        path.c_str(), static_cast<int32_t>(4 * plan.width), plan.width, plan.height, plan.frames,
        plan.keyInterval, plan.flags, plan.rateNum, plan.rateDen,
        static_cast<uint32_t>(params.size()), params.data(), plan.previewFrames, failOnError);
    // On refusal the clip carries only its path, and no observer has been installed yet.
    if (!session) {
        ADD_FAILURE() << "TaviMake refused " << path;
        return clip;
    }
    const tavi::ObserverSlot before =
        tavi::observeReconstructions({keepReconstruction, &clip.frames});
    // framesGiven of 0 means every declared frame is fed; a smaller value feeds fewer frames than
    // the file declares.
    const uint32_t given = plan.framesGiven != 0 ? plan.framesGiven : plan.frames;
    for (uint32_t f = 0; f < given; ++f) {
        const std::vector<uint8_t> picture = clipPicture(plan.width, plan.height, f);
        TaviMakePutVideo(session, plan.rate, plan.peak, keyRequested(plan, f) ? 1 : 0, 0, 0,
                         picture.data());
        // With flushEvery 4, a flush follows frames 3, 7, 11 and so on.
        if (plan.flushEvery != 0 && (f + 1) % plan.flushEvery == 0) {
            EXPECT_NE(TaviMakeFlush(session), 0u) << "flush after frame " << f;
        }
    }
    EXPECT_NE(TaviMakeClose(session, 0), 0u) << path;
    tavi::observeReconstructions(before);
    // The audio is collected after close, so it includes every sample the callbacks delivered up
    // to that point.
    for (const auto &source : sources) clip.audio.push_back(source->delivered);
    return clip;
}

}  // namespace decoder_test
