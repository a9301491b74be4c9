// What the mixer tests share: a sound source for the tracks mixed in, a run
// of TaviMix that records what it reports, and a Tavi file taken apart into
// its frames' audio packets and picture data.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "container/layout_reader.h"
#include "support/scratch_dir.h"
#include "tavimake.h"

namespace mix_test {

// A chord over the mid and high bands (where the audio coder's masking
// leaves most room), the same on every channel; keeps what it delivered.
struct ChordSource {
    uint32_t sampleRate = 22050;
    uint32_t channels = 1;
    uint64_t next = 0;
    std::vector<int16_t> delivered;
    std::vector<void *> contexts;  // the context of every call

    TaviAudioParams params(uint32_t trackId, uint32_t level = 0) {
        return {trackId, sampleRate, 16, channels, level, this, &ChordSource::read};
    }

    static uint32_t QEL_CALL read(void *context, void *userData, void *buffer, uint32_t bytes) {
        auto &source = *static_cast<ChordSource *>(userData);
        source.contexts.push_back(context);
        auto *out = static_cast<int16_t *>(buffer);
        const uint32_t frames = bytes / (2 * source.channels);
        for (uint32_t i = 0; i < frames; i++, source.next++) {
            const double t = double(source.next) / source.sampleRate;
            double v = 0;
            for (double hz : {1320.0, 2640.0, 3960.0, 5280.0, 7920.0})
                if (hz < source.sampleRate / 2) v += 2500 * std::sin(2 * std::numbers::pi * hz * t);
            for (uint32_t c = 0; c < source.channels; c++) {
                *out++ = int16_t(v);
                source.delivered.push_back(int16_t(v));
            }
        }
        return frames * 2 * source.channels;
    }
};

// One call of TaviMix: its result, the error texts and the status calls.
struct MixRun {
    uint32_t size = 0;
    std::vector<std::string> errors;
    std::vector<TaviMixStatus> statuses;  // a copy at each status call
    std::vector<void *> statusRecords;    // the record each status call got
    int64_t cancelAtFrame = -1;
};

inline MixRun *currentRun = nullptr;

inline uint32_t QEL_CALL recordCallback(uint32_t kind, void *record, const char *text) {
    MixRun &run = *currentRun;
    if (kind == 2) {
        run.errors.push_back(text);
        return 0;
    }
    EXPECT_EQ(std::string(text), "");
    const auto &status = *static_cast<const TaviMixStatus *>(record);
    run.statuses.push_back(status);
    run.statusRecords.push_back(record);
    return run.cancelAtFrame == int64_t(status.frame) ? 1 : 0;
}

inline MixRun mix(const std::string &input, const std::string &output,
                  std::vector<TaviAudioParams> &records, int32_t start = 0, uint32_t forceNum = 0,
                  uint32_t forceDen = 0, int64_t cancelAtFrame = -1) {
    MixRun run;
    run.cancelAtFrame = cancelAtFrame;
    currentRun = &run;
    run.size = TaviMix(input.c_str(), output.c_str(), forceNum, forceDen, start,
                       uint32_t(records.size()), records.data(), recordCallback);
    currentRun = nullptr;
    return run;
}

// A frame record taken apart: one packet per track (size field included),
// then the picture data.
struct RecordParts {
    std::vector<std::vector<uint8_t>> packets;
    std::vector<uint8_t> picture;
};

struct RawFile {
    tavi::container::Layout layout;
    std::vector<RecordParts> frames;
};

inline uint32_t word(const std::vector<uint8_t> &bytes, size_t at) {
    return bytes[at] | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

inline RawFile readRaw(const std::string &path) {
    RawFile raw;
    const auto error = tavi::container::readLayoutFile(path.c_str(), raw.layout);
    EXPECT_EQ(error, tavi::container::LayoutError::None) << path;
    if (error != tavi::container::LayoutError::None) return raw;
    const std::vector<uint8_t> bytes = qel::test::readBytes(path);
    for (uint32_t f = 0; f < raw.layout.header.framesPresent; f++) {
        size_t at = tavi::container::entryOffset(raw.layout.index[f]);
        const size_t end = tavi::container::entryOffset(raw.layout.index[f + 1]);
        RecordParts parts;
        for (uint32_t t = 0; t < raw.layout.header.trackCount; t++) {
            const size_t packetEnd = at + 4 + word(bytes, at);
            parts.packets.emplace_back(bytes.begin() + at, bytes.begin() + packetEnd);
            at = packetEnd;
        }
        parts.picture.assign(bytes.begin() + at, bytes.begin() + end);
        raw.frames.push_back(std::move(parts));
    }
    return raw;
}

// Signal-to-noise ratio in dB of decoded[shift + i] against source[i] over
// count values.
inline double snr(const std::vector<int16_t> &source, const std::vector<int16_t> &decoded,
                  size_t shift, size_t count) {
    double power = 0, noise = 0;
    for (size_t i = 0; i < count; i++) {
        const double d = double(source[i]) - decoded[shift + i];
        power += double(source[i]) * source[i];
        noise += d * d;
    }
    return 10 * std::log10(power / std::max(noise, 1e-9));
}

// 16-bit bytes a track spans over `frames` frames at num/den frames per
// second, as the encoder declares it.
inline uint32_t trackBytes(uint32_t bytesPerSecond, uint32_t frames, uint32_t num, uint32_t den) {
    return uint32_t((uint64_t(bytesPerSecond) * frames * den / num + 3) & ~uint64_t(3));
}

}  // namespace mix_test
