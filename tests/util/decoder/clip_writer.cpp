#include "clip_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>

#include "audio/audio_track.h"
#include "intake/picture_steps.h"
#include "qelfile.h"
#include "session/reconstruction_observer.h"
#include "tavimake.h"
#include "video/cost_model.h"
#include "video/plane_encoder.h"

namespace decoder_test {
namespace {

// A chord with a slow vibrato and a little noise; its energy lies in the
// mid and high bands, where the audio coder's masking leaves most room.
const std::vector<ToneSpec> kSpreadChord = {{1320, 1500}, {2640, 3000}, {3960, 2500},
                                            {5280, 2000}, {7920, 1500}, {10560, 800}};

struct ToneSource {
    TrackSpec spec;
    std::mt19937 random{11};
    std::normal_distribution<double> noise{0.0, 150.0};
    uint64_t frame = 0;
    std::vector<int16_t> delivered;
};

uint32_t QEL_CALL readTones(void *, void *userData, void *buffer, uint32_t bytesWanted) {
    auto &source = *static_cast<ToneSource *>(userData);
    const TrackSpec &spec = source.spec;
    const std::vector<ToneSpec> &tones = spec.tones.empty() ? kSpreadChord : spec.tones;
    auto *out = static_cast<int16_t *>(buffer);
    const uint32_t frames = bytesWanted / (2 * spec.channels);
    for (uint32_t i = 0; i < frames; ++i, ++source.frame) {
        const double t = static_cast<double>(source.frame) / spec.sampleRate;
        const double vibrato = 1.0 + 0.002 * std::sin(2.0 * std::numbers::pi * 5.0 * t);
        for (uint32_t ch = 0; ch < spec.channels; ++ch) {
            double v = source.noise(source.random);
            for (const ToneSpec &tone : tones)
                v += tone.amplitude *
                     std::sin(2.0 * std::numbers::pi * tone.frequency * vibrato * t + 0.1 * ch);
            const auto sample = static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
            *out++ = sample;
            source.delivered.push_back(sample);
        }
    }
    return frames * 2 * spec.channels;
}

uint32_t QEL_CALL failOnError(uint32_t kind, void *, const char *text) {
    if (kind == 2) ADD_FAILURE() << "encoder: " << text;
    return 0;
}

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

bool isKeyFrame(const ClipSpec &spec, uint32_t f) {
    if (f == 0) return true;
    if (spec.keyInterval != 0 && f % spec.keyInterval == 0) return true;
    return std::find(spec.keyFrames.begin(), spec.keyFrames.end(), f) != spec.keyFrames.end();
}

uint32_t roundUp4(uint32_t n) {
    return (n + 3) & ~3u;
}

// The picture through the intake's scaling and colour steps into slot 0.
void putPicture(TaviMakeSession &s, const std::vector<uint8_t> &picture, uint32_t inputWidth) {
    const uint8_t *current = picture.data();
    int32_t pitch = static_cast<int32_t>(4 * inputWidth);
    if (s.scaleMode >= 1 && s.scaleMode <= 5) {
        tavi::intake::downscale(s.rgbaScratch[0], current, pitch, s.width, s.height, s.scaleMode);
        current = s.rgbaScratch[0];
        pitch = static_cast<int32_t>(4 * s.width);
    }
    const tavi::intake::PlaneSet planes{s.yQueue[0], s.crQueue[0], s.cbQueue[0], s.alphaQueue[0],
                                        s.yWidth,    s.yHeight,    s.cWidth,     s.cHeight};
    tavi::intake::toPlanes(planes, current, pitch, s.width, s.height);
}

// Codes slot 0 and appends its record, as the frame driver does.
bool writeFrame(TaviMakeSession &s, uint32_t budget, bool key) {
    s.queueKey[0] = key ? 1 : 0;
    for (TaviPlaneStats &stats : s.planeStats) tavi::video::updateEstimates(stats);
    uint32_t sizes[4] = {}, errors[4] = {};
    if (!tavi::video::planeEncode(s, 0, budget, 0, sizes, errors)) return false;

    QELFileHandle *w = s.writer;
    const uint32_t frame = s.framesWritten;
    const uint32_t start = QELFileGetPos(w);
    s.frameOffsets[frame] = start | (key ? 1 : 0);
    for (uint32_t t = 0; t < s.audioTrackCount; ++t)
        tavi::writeAudioPacket(w, s.audioTracks[t], frame, s.frameRateNum, s.frameRateDen, &s);
    if (s.videoFlags & TAVI_FLAG_ALPHA) {
        QELFilePut32(w, roundUp4(sizes[3]) + 4);
        QELFilePut(w, s.alphaOut, roundUp4(sizes[3]));
    }
    QELFilePut32(w, roundUp4(sizes[0]) + 4);
    QELFilePut(w, s.yOut, roundUp4(sizes[0]));
    if (!(s.videoFlags & TAVI_FLAG_GRAYSCALE)) {
        QELFilePut(w, s.crOut, sizes[1]);
        QELFilePut(w, s.cbOut, sizes[2]);
    }
    const uint32_t end = QELFileGetPos(w);
    s.largestFrame = std::max(s.largestFrame, end - start);
    s.frameOffsets[frame + 1] = end;
    s.framesWritten = frame + 1;
    tavi::reportReconstruction(s, frame, key);
    return w->writeError == 0;
}

}  // namespace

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

Clip writeClip(const ClipSpec &spec, const std::string &path) {
    Clip clip;
    clip.path = path;
    std::vector<std::unique_ptr<ToneSource>> sources;
    std::vector<TaviAudioParams> params;
    for (size_t t = 0; t < spec.tracks.size(); ++t) {
        sources.push_back(std::make_unique<ToneSource>());
        sources.back()->spec = spec.tracks[t];
        const TrackSpec &track = spec.tracks[t];
        params.push_back({static_cast<uint32_t>(100 + t), track.sampleRate, 16, track.channels,
                          track.level, sources.back().get(), readTones});
    }
    TaviMakeSession *session =
        TaviMake(path.c_str(), static_cast<int32_t>(4 * spec.width), spec.width, spec.height,
                 spec.frames, 0, spec.flags, spec.rateNum, spec.rateDen,
                 static_cast<uint32_t>(params.size()), params.data(), 2, failOnError);
    if (!session) {
        ADD_FAILURE() << "TaviMake refused " << path;
        return clip;
    }
    const tavi::ObserverSlot before =
        tavi::observeReconstructions({keepReconstruction, &clip.frames});
    bool ok = true;
    for (uint32_t f = 0; f < spec.frames && ok; ++f) {
        putPicture(*session, clipPicture(spec.width, spec.height, f), spec.width);
        ok = writeFrame(*session, spec.budget, isKeyFrame(spec, f));
        if (ok && spec.flushEvery != 0 && (f + 1) % spec.flushEvery == 0)
            ok = TaviMakeFlush(session) != 0;
    }
    tavi::observeReconstructions(before);
    EXPECT_TRUE(ok) << "a frame of " << path << " could not be written";
    EXPECT_NE(TaviMakeClose(session, ok ? 0 : 1), 0u) << path;
    for (const auto &source : sources) clip.audio.push_back(source->delivered);
    return clip;
}

}  // namespace decoder_test
