// Blocks per second of the per-block work of the video coder: the transform
// with all 16 quantisers and their bit counts (what the candidate lists
// spend on each intra block), and the whole block coder on a 640x480 plane;
// the choice of a bundle's tree, and a bundle's values of one plane put and
// written.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "codec/dct.h"
#include "codec/quantise.h"
#include "codec/bit_writer.h"
#include "video/block_coder.h"
#include "video/bundle.h"
#include "video/tree_choice.h"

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

// Symbol counts as a plane's bundles have them: with arg 0 most tables are
// empty (colour contexts that never occur) and most others have a few
// symbols with skewed counts; with arg 1 every symbol occurs.
std::vector<std::array<uint32_t, 16>> makeTables(bool dense, size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::array<uint32_t, 16>> tables(count);
    for (std::array<uint32_t, 16> &t : tables) {
        t.fill(0);
        if (!dense && rng() % 10 < 6) continue;
        const unsigned used = dense ? 16 : 1 + std::min(rng() % 16, rng() % 16);
        for (unsigned i = 0; i < used; ++i)
            t[rng() % 16] += (dense ? 1 : 0) + (uint32_t{4000} >> (rng() % 13));
    }
    return tables;
}

void BM_ChooseTree(benchmark::State &state) {
    const auto tables = makeTables(state.range(0) != 0, 4096, 5);
    uint64_t total = 0;
    for (auto _ : state) {
        for (const auto &t : tables) total += chooseTree(t.data()).cost;
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * tables.size()));
}
BENCHMARK(BM_ChooseTree)->Arg(0)->Arg(1)->ArgName("dense")->Unit(benchmark::kMicrosecond);

// One 640x480 plane's values through a bundle: the puts and row ends of the
// gathering, then the tree, and per block row the chunk that is due and each
// block taking its values. Arg 0: the colours of raw blocks; arg 1: block
// types in runs of equal types.
void BM_Bundle640x480(benchmark::State &state) {
    const bool types = state.range(0) != 0;
    const uint32_t width = 640, height = 480, columns = width / 8, rows = height / 8;
    const unsigned perBlock = types ? 1 : 64;
    std::vector<uint8_t> values;
    if (types) {
        std::mt19937 rng(6);
        while (values.size() < size_t{columns} * rows) {
            const unsigned type = rng() % 4 == 0 ? rng() % 12 : 0, length = 1 + rng() % 40;
            values.insert(values.end(), length, static_cast<uint8_t>(type));
        }
    } else {
        const std::vector<uint8_t> picture = makePicture(width, height, 7);
        for (uint32_t b = 0; b < columns * rows; ++b) {
            const uint8_t *block = picture.data() + (b / columns) * 8 * width + (b % columns) * 8;
            for (const uint8_t *row = block; row < block + 8 * width; row += width)
                values.insert(values.end(), row, row + 8);
        }
    }
    std::vector<uint8_t> scratch(4 << 20), out(4 << 20);
    for (auto _ : state) {
        ScratchPool pool(scratch.data(), scratch.size());
        Bundle bundle;
        bundle.init(pool, types ? BundleCoding::kTypes : BundleCoding::kColours, width,
                    types ? 4 : 8, perBlock, false, rows);
        const uint8_t *v = values.data();
        for (uint32_t by = 0; by < rows; ++by) {
            for (uint32_t i = 0; i < columns * perBlock; ++i, ++v) {
                if (types)
                    bundle.putType(*v);
                else
                    bundle.putColor(*v);
            }
            bundle.endRow();
        }
        tavi::codec::BitWriter writer(out.data(), out.size());
        bundle.writeTree(writer);
        bool ok = !bundle.failed();
        for (uint32_t by = 0; by < rows; ++by) {
            bundle.writeChunkIfNeeded(writer);
            for (uint32_t bx = 0; bx < columns; ++bx) ok = bundle.consume(perBlock) && ok;
        }
        if (!ok || writer.overflowed()) state.SkipWithError("the bundle refused its values");
        benchmark::DoNotOptimize(writer.bitCount());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * columns * rows * perBlock);
}
BENCHMARK(BM_Bundle640x480)->Arg(0)->Arg(1)->ArgName("types")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
