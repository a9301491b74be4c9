// The block coder on whole streams: framing, silence, and the round trip
// through the decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "codec/audio/audio_decoder.h"
#include "codec/audio/audio_encoder.h"
#include "codec/bit_reader.h"

namespace {

using namespace tavi;

struct Tone {
    double frequency, amplitude;
};

// A chord of tones with a slow vibrato and a little noise, interleaved.
std::vector<int16_t> musicLike(const std::vector<Tone> &tones, uint32_t sampleRate,
                               uint32_t channels, uint32_t frames) {
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0.0, 150.0);
    std::vector<int16_t> samples(static_cast<size_t>(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double vibrato = 1.0 + 0.002 * std::sin(2.0 * std::numbers::pi * 5.0 * t);
        for (uint32_t ch = 0; ch < channels; ++ch) {
            double v = noise(random);
            for (const Tone &tone : tones) {
                v += tone.amplitude *
                     std::sin(2.0 * std::numbers::pi * tone.frequency * vibrato * t + 0.1 * ch);
            }
            samples[static_cast<size_t>(i) * channels + ch] =
                static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
        }
    }
    return samples;
}

struct RoundTrip {
    std::vector<int16_t> decoded;
    uint64_t codedBytes = 0;
    uint64_t decodedBytes = 0;
    uint32_t largestBlock = 0;
};

// Feeds the whole signal block by block, as a sound writer does, decodes
// every block and joins them.
RoundTrip roundTrip(const std::vector<int16_t> &signal, uint32_t sampleRate, uint32_t channels,
                    uint32_t level) {
    AudioEncoderPtr encoder(createAudioEncoder(sampleRate, channels));
    AudioBlockDecoder decoder(sampleRate, channels);
    AudioBlockJoiner joiner(decoder.blockLength(), channels);
    std::vector<float> block(decoder.blockLength());
    RoundTrip result;
    size_t position = 0;
    for (;;) {
        int16_t *buffer = nullptr;
        uint32_t wanted = 0;
        audioInputRequest(*encoder, buffer, wanted);
        const size_t values = std::min<size_t>(wanted / 2, signal.size() - position);
        std::copy_n(signal.begin() + static_cast<ptrdiff_t>(position), values, buffer);
        position += values;
        const uint8_t *data = nullptr;
        uint32_t dataBytes = 0, decodedBytes = 0;
        encodeAudioBlock(*encoder, level, static_cast<uint32_t>(2 * values), data, dataBytes,
                         decodedBytes);
        EXPECT_EQ(decoder.decode(data, dataBytes, block.data()), dataBytes);
        joiner.join(block.data(), result.decoded);
        result.codedBytes += dataBytes;
        result.decodedBytes += decodedBytes;
        result.largestBlock = std::max(result.largestBlock, dataBytes);
        if (values < wanted / 2) break;
    }
    return result;
}

// SNR over the first `count` values (all when count is 0).
double snr(const std::vector<int16_t> &signal, const std::vector<int16_t> &decoded,
           size_t count = 0) {
    if (count == 0) count = signal.size();
    double power = 0.0, noise = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double d = static_cast<double>(signal[i]) - decoded[i];
        power += static_cast<double>(signal[i]) * signal[i];
        noise += d * d;
    }
    return 10.0 * std::log10(power / std::max(noise, 1e-9));
}

// The SNR of the stream without its last block: the block that ends a stream
// repeats its last sample to its end, a step whose spectrum masks nothing
// the quality figures are about.
double steadySnr(const std::vector<int16_t> &signal, const std::vector<int16_t> &decoded,
                 uint32_t blockLength) {
    return snr(signal, decoded, signal.size() - blockLength);
}

TEST(AudioFraming, FirstBlockTakesAWholeBlockLaterOnesKeepTheOverlap) {
    AudioEncoderPtr encoder(createAudioEncoder(22050, 1));  // n 1024, o 64
    int16_t *buffer = nullptr;
    uint32_t wanted = 0;
    audioInputRequest(*encoder, buffer, wanted);
    EXPECT_EQ(buffer, encoder->input);
    EXPECT_EQ(wanted, 2048u);
    for (uint32_t i = 0; i < 1024; ++i) buffer[i] = static_cast<int16_t>(i);

    const uint8_t *data = nullptr;
    uint32_t dataBytes = 0, decodedBytes = 0;
    encodeAudioBlock(*encoder, 0, wanted, data, dataBytes, decodedBytes);
    EXPECT_EQ(decodedBytes, 2u * (1024 - 64));
    EXPECT_EQ(dataBytes % 4, 0u);
    EXPECT_EQ(encoder->firstBlock, 0u);
    EXPECT_EQ(encoder->input[0], 960);  // the last 64 samples moved to the front
    EXPECT_EQ(encoder->input[63], 1023);

    audioInputRequest(*encoder, buffer, wanted);
    EXPECT_EQ(buffer, encoder->input + 64);
    EXPECT_EQ(wanted, 2u * (1024 - 64));

    // A short last block gives back the kept overlap and the new samples only.
    encodeAudioBlock(*encoder, 0, 200, data, dataBytes, decodedBytes);
    EXPECT_EQ(decodedBytes, 2u * 64 + 200);
    EXPECT_EQ(encoder->inputTotal, 2048u + 200);
    EXPECT_EQ(encoder->decodedTotal, encoder->inputTotal);
    // Asking for more than the room is taken as the room.
    encodeAudioBlock(*encoder, 0, 1u << 30, data, dataBytes, decodedBytes);
    EXPECT_EQ(encoder->inputTotal, 2048u + 200 + 2 * (1024 - 64));
}

TEST(AudioBlock, DigitalSilenceCodesEveryGroupWithWidthZero) {
    for (uint32_t channels : {1u, 2u}) {
        AudioEncoderPtr encoder(createAudioEncoder(44100, channels));
        const uint32_t n = encoder->blockLength;
        int16_t *buffer = nullptr;
        uint32_t wanted = 0;
        audioInputRequest(*encoder, buffer, wanted);
        std::fill_n(buffer, wanted / 2, int16_t{0});
        const uint8_t *data = nullptr;
        uint32_t dataBytes = 0, decodedBytes = 0;
        encodeAudioBlock(*encoder, 0, wanted, data, dataBytes, decodedBytes);

        codec::BitReader reader(data, dataBytes);
        EXPECT_EQ(reader.read(29), 0u);  // DC
        EXPECT_EQ(reader.read(29), 0u);  // Nyquist
        for (uint32_t j = 0; j < encoder->bandCount; ++j) reader.read(8);
        const uint32_t groups = (n - 2 + 7) / 8;
        uint32_t g = 0;
        while (g < groups && !reader.exhausted()) {
            uint32_t covered = 1;
            if (reader.read(1)) covered = std::min(audio::kRunGroups[reader.read(4)], groups - g);
            EXPECT_EQ(reader.read(4), 0u) << "group " << g;
            g += covered;
        }
        EXPECT_FALSE(reader.exhausted());
        EXPECT_EQ(reader.wordAlignedBytes(), dataBytes);
        // 58 + 200 bits, then runs of 64 groups at 9 bits each.
        const uint32_t bits = 58 + 200 + (groups + 63) / 64 * 9;
        EXPECT_EQ(dataBytes, (bits + 31) / 32 * 4) << channels;
    }
}

TEST(AudioBlock, FullScaleNoiseFitsTheOutputRoomAndDecodes) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    std::vector<int16_t> noise(44100 / 4);
    for (int16_t &v : noise) v = static_cast<int16_t>(sample(random));
    const RoundTrip result = roundTrip(noise, 44100, 2, 0);
    EXPECT_LE(result.largestBlock, audioBlockBound(4096));
    EXPECT_GT(snr(noise, result.decoded), 5.0);
}

// For a tonal block the masking model lets a band's noise come within
// (band + 14.5) dB of its energy, so the SNR of a single tone at level 0 is at
// least that offset of the tone's band.
TEST(AudioBlock, ToneNoiseStaysUnderItsBandsMaskingOffset) {
    struct Case {
        double frequency;
        uint32_t band;  // of 44100 Hz mono
    };
    for (const Case &c : {Case{250, 2}, Case{1000, 8}, Case{3000, 15}, Case{10000, 22}}) {
        const std::vector<int16_t> signal = musicLike({{c.frequency, 8000}}, 44100, 1, 11025);
        const RoundTrip result = roundTrip(signal, 44100, 1, 0);
        const double quality = steadySnr(signal, result.decoded, 2048);
        std::printf("tone %5.0f Hz (band %2u): SNR %.2f dB\n", c.frequency, c.band, quality);
        EXPECT_GE(quality, c.band + 14.5) << c.frequency << " Hz";
    }
}

// A chord's SNR at level 0 is set by the bands that carry its energy: a
// bass-heavy chord keeps about the offset of its loudest, lowest band. Both
// quality and coded size fall as the level rises.
struct QualityCase {
    const char *name;
    std::vector<Tone> tones;
    double snrAtLevel0;
};

TEST(AudioBlock, RoundTripQualityFallsAsTheLevelRises) {
    const uint32_t rate = 44100, channels = 2;
    const QualityCase cases[] = {
        {"bass-heavy chord",
         {{220, 5000}, {330, 3500}, {880, 2500}, {1760, 1200}, {5200, 400}},
         2 + 14.5},
        {"spread chord",
         {{1320, 1500}, {2640, 3000}, {3960, 2500}, {5280, 2000}, {7920, 1500}, {10560, 800}},
         10 + 14.5},
    };
    const uint32_t levels[] = {0, 2, 5, 10, 20, 40, 99};
    for (const QualityCase &c : cases) {
        const std::vector<int16_t> signal = musicLike(c.tones, rate, channels, rate / 2);
        const double seconds = static_cast<double>(signal.size()) / (rate * channels);
        std::printf("%s, 44100 Hz stereo, 0.5 s (raw %zu bytes)\n", c.name, 2 * signal.size());
        std::printf("level   SNR dB   coded bytes   bytes/s   ratio\n");
        double previousSnr = 1e9;
        uint64_t previousBytes = UINT64_MAX;
        for (uint32_t level : levels) {
            const RoundTrip result = roundTrip(signal, rate, channels, level);
            ASSERT_GE(result.decoded.size(), signal.size());
            EXPECT_EQ(result.decodedBytes, 2 * signal.size());
            const double quality = steadySnr(signal, result.decoded, 4096);
            std::printf(
                "%5u   %6.2f   %11llu   %7.0f   %5.1f\n", level, quality,
                static_cast<unsigned long long>(result.codedBytes),
                static_cast<double>(result.codedBytes) / seconds,
                2.0 * static_cast<double>(signal.size()) / static_cast<double>(result.codedBytes));
            if (level == 0) {
                EXPECT_GE(quality, c.snrAtLevel0) << c.name;
            }
            EXPECT_LE(quality, previousSnr + 0.5) << c.name << ", level " << level;
            EXPECT_LE(result.codedBytes, previousBytes) << c.name << ", level " << level;
            previousSnr = quality;
            previousBytes = result.codedBytes;
        }
    }
}

}  // namespace
