// Cost of coding one audio block of 44100 Hz stereo (4096 values, 46 ms of
// sound) at a few levels, on a chord with noise and on full-scale noise.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "codec/audio/audio_encoder.h"

namespace {

// Interleaved stereo values: i / 2 is the sample frame, so both channels share the time t, and the
// odd values are shifted in phase by 0.1 radian. Five tones of amplitude 3000 plus Gaussian noise
// of deviation 150 are summed; the seed is fixed so each run codes the same signal.
std::vector<int16_t> chord(size_t values) {
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 150.0);
    std::vector<int16_t> samples(values);
    for (size_t i = 0; i < values; ++i) {
        const double t = static_cast<double>(i / 2) / 44100.0;
        double v = noise(random);
        for (double f : {220.0, 330.0, 880.0, 1760.0, 5200.0}) {
            v += 3000.0 * std::sin(2.0 * std::numbers::pi * f * t + 0.1 * (i % 2));
        }
        // Five tones peak at 15000 in total, so the rounded sum stays inside the int16 range.
        samples[i] = static_cast<int16_t>(std::lround(v));
    }
    return samples;
}

// Values are uniform over the full int16 range, with a fixed seed so each run codes the same
// signal.
std::vector<int16_t> fullScaleNoise(size_t values) {
    std::mt19937 random(9);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    std::vector<int16_t> samples(values);
    for (int16_t &s : samples) s = static_cast<int16_t>(sample(random));
    return samples;
}

void encodeBlocks(benchmark::State &state, const std::vector<int16_t> &signal) {
    const auto level = static_cast<uint32_t>(state.range(0));
    tavi::AudioEncoderPtr encoder(tavi::createAudioEncoder(44100, 2));
    size_t position = 0;
    uint64_t coded = 0;
    for (auto _ : state) {
        int16_t *buffer = nullptr;
        uint32_t wanted = 0;
        // The encoder hands out its own input buffer and a size; wanted / 2 int16 values are
        // copied into it, and the same wanted is passed to the coder.
        tavi::audioInputRequest(*encoder, buffer, wanted);
        for (uint32_t i = 0; i < wanted / 2; ++i) {
            buffer[i] = signal[position];
            // The read position wraps around the one-second signal of 88200 values, so each block
            // continues where the previous one stopped.
            position = (position + 1) % signal.size();
        }
        const uint8_t *data = nullptr;
        uint32_t dataBytes = 0, decodedBytes = 0;
        tavi::encodeAudioBlock(*encoder, level, wanted, data, dataBytes, decodedBytes);
        benchmark::DoNotOptimize(data);
        coded += dataBytes;
    }
    const auto blocks = static_cast<double>(state.iterations());
    // The average coded size per block over all iterations at this level.
    state.counters["bytes/block"] = static_cast<double>(coded) / blocks;
    // Blocks of 3840 new stereo sample frames coded per second of run time.
    state.counters["x realtime"] =
        benchmark::Counter(blocks * 3840.0 / 44100.0, benchmark::Counter::kIsRate);
}

void BM_EncodeAudioBlockChord(benchmark::State &state) {
    // 44100 * 2 values is one second of stereo; the static signal is built once and shared by
    // every level.
    static const std::vector<int16_t> signal = chord(44100 * 2);
    encodeBlocks(state, signal);
}

void BM_EncodeAudioBlockNoise(benchmark::State &state) {
    static const std::vector<int16_t> signal = fullScaleNoise(44100 * 2);
    encodeBlocks(state, signal);
}

}  // namespace

// Each Arg is the level passed to encodeAudioBlock for that run.
BENCHMARK(BM_EncodeAudioBlockChord)->Arg(0)->Arg(5)->Arg(20);
BENCHMARK(BM_EncodeAudioBlockNoise)->Arg(0)->Arg(20);
BENCHMARK_MAIN();
