// Blocks per second of the per-block work of the video coder: the transform
// with all 16 quantisers and their bit counts (what the candidate lists
// spend on each intra block), and the whole block coder on a 640x480 plane.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "codec/dct.h"
#include "codec/quantise.h"
#include "video/block_coder.h"

namespace {

using namespace tavi::video;

// A picture with smooth gradients, edges and noisy patches.
std::vector<uint8_t> makePicture(uint32_t width, uint32_t height, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> p(size_t{width} * height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            int v = static_cast<int>((x + 2 * y) / 3 % 256);
            if ((x / 32 + y / 32) % 4 == 1) v = static_cast<int>(rng() % 256);
            if ((x / 8) % 7 == 3) v = x % 8 < 3 ? 20 : 230;
            p[y * width + x] = static_cast<uint8_t>(v);
        }
    }
    return p;
}

void BM_TransformQuantiseCount(benchmark::State &state) {
    const uint32_t width = 640, height = 480;
    const std::vector<uint8_t> picture = makePicture(width, height, 1);
    const uint32_t blocks = width / 8 * (height / 8);
    uint64_t total = 0;
    for (auto _ : state) {
        for (uint32_t b = 0; b < blocks; ++b) {
            const uint8_t *src = picture.data() + (b / (width / 8)) * 8 * width + (b % (width / 8)) * 8;
            int32_t coefs[64];
            tavi::codec::forwardDCT(src, width, coefs);
            for (unsigned q = 0; q < 16; ++q) {
                int16_t quantised[64];
                uint32_t bits;
                if (!tavi::codec::quantiseIntra(coefs, q, quantised, bits)) break;
                total += bits;
            }
        }
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * blocks);
    state.counters["blocks/s"] =
        benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TransformQuantiseCount)->Unit(benchmark::kMillisecond);

// A mix of codings as the allocation might choose them: key frames without
// reference types, inter frames with all of them, scaled areas in both.
void BM_BlockCoder640x480(benchmark::State &state) {
    const bool key = state.range(0) != 0;
    const uint32_t width = 640, height = 480, columns = width / 8, rows = height / 8;
    const std::vector<uint8_t> source = makePicture(width, height, 2);
    const std::vector<uint8_t> reference = makePicture(width, height, 3);
    std::vector<BlockRecord> records(size_t{columns} * rows);
    std::mt19937 rng(4);
    static constexpr int kKey[] = {kIntra, kIntra, kRun, kFill, kPattern, kIntra, kRaw};
    static constexpr int kInterTypes[] = {kSkip, kMotion, kInter, kResidue, kIntra, kRun, kFill};
    for (size_t i = 0; i < records.size(); ++i) {
        BlockRecord &r = records[i];
        r.type = key ? kKey[rng() % 7] : kInterTypes[rng() % 7];
        // Small motion that keeps the displaced block inside the plane.
        r.motionX = static_cast<int8_t>(i % columns + 1 < columns ? rng() % 3 : 0);
        r.motionY = static_cast<int8_t>(i / columns + 1 < rows ? rng() % 3 : 0);
        switch (r.type) {
            case kIntra:
            case kInter:
                r.param = static_cast<int32_t>(rng() % 12);
                break;
            case kRun:
                r.param = static_cast<int32_t>((rng() % 16) << 8 | rng() % 16);
                break;
            case kResidue:
                r.param = static_cast<int32_t>(rng() % 128);
                break;
            default:
                r.param = static_cast<int32_t>(rng() % 65536);
        }
    }
    for (uint32_t by = 0; by + 1 < rows; by += 6) {
        for (uint32_t bx = 0; bx + 1 < columns; bx += 6) {
            records[by * columns + bx].type = kScaled;
            records[by * columns + bx].param = 5;
            records[by * columns + bx + 1].type = kIntra;
            records[(by + 1) * columns + bx].type = kScaled;
            records[(by + 1) * columns + bx + 1].type = kScaled;
        }
    }
    std::vector<uint8_t> recon(source.size()), out(4 * source.size()), scratch(4 * source.size());
    for (auto _ : state) {
        ScratchPool pool(scratch.data(), scratch.size());
        const uint32_t size =
            encodePlane(recon.data(), out.data(), static_cast<uint32_t>(out.size()), pool,
                        records.data(), source.data(), key ? nullptr : reference.data(), width,
                        height, key, nullptr);
        if (size == 0) state.SkipWithError("the block coder refused the plane");
        benchmark::DoNotOptimize(size);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * columns * rows);
    state.counters["blocks/s"] = benchmark::Counter(static_cast<double>(columns * rows),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BlockCoder640x480)->Arg(1)->Arg(0)->ArgName("key")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
