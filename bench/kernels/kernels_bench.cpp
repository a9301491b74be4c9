// The video coder's inner kernels at each SIMD level the processor has
// (argument: 0 plain, 1 SSE2, 2 AVX2), the per-block candidate pieces built
// on them, the bit bundles of a 640x480 plane, and the per-pixel kernels
// over 1280x720 pictures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "codec/bit_writer.h"
#include "codec/coefficient_levels.h"
#include "codec/dct.h"
#include "codec/inverse_dct_kernels.h"
#include "codec/quant_tables.h"
#include "codec/quantise_kernels.h"
#include "codec/simd_level.h"
#include "driver/pull_kernels.h"
#include "intake/colour_kernels.h"
#include "video/block_sad.h"
#include "video/changed_colours.h"
#include "video/motion_search.h"
#include "video/pattern_block.h"
#include "video/plane_bundles.h"
#include "video/plane_error.h"
#include "video/run_candidates.h"
#include "video/sorted_block.h"
#include "video/spatial_candidates.h"

namespace {

using namespace tavi;
using codec::SimdLevel;

// Times the video coder's kernels, the per-block candidate builders and the bundle writing, using
// Google Benchmark. A benchmark registered with DenseRange(0, 2) or Arg runs once per SIMD level;
// levelOf turns the run's argument into a level, and available skips the run when the processor is
// below that level. The fixtures Pictures, Quantised, TexturedBlocks and ScreenPlanes build their
// data from fixed-seed mt19937 generators before the timed loop, so every run sees the same input.
// The per-block benchmarks step through 64 different blocks, one per iteration, with a counter
// taken modulo kCount.
SimdLevel levelOf(const benchmark::State &state) {
    return static_cast<SimdLevel>(state.range(0));
}

// The >= test treats the levels as ordered, so a processor at level 2 passes requests for 0, 1 and
// 2. On failure the run is marked skipped and callers return at once, before they build any
// fixture.
bool available(benchmark::State &state) {
    if (codec::cpuSimdLevel() >= levelOf(state)) return true;
    state.SkipWithError("the processor lacks this level");
    return false;
}

// A 64x64 picture of smooth texture with edges, and the same moved by
// (3, 2).
struct Pictures {
    std::vector<uint8_t> a, b;
    Pictures() : a(64 * 64), b(64 * 64) {
        std::mt19937 rng(1);
        // (x * 3 + y * 5) % 200 is at most 199 and the noise at most 39, so every value fits in a
        // byte; for x = 10, y = 4 the base is 50.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                a[y * 64 + x] = static_cast<uint8_t>((x * 3 + y * 5) % 200 + rng() % 40);
        // b at (x, y) is a at (x + 3, y + 2), wrapping at 64: b at column 62 takes a's column 1.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                b[y * 64 + x] = a[((y + 2) % 64) * 64 + (x + 3) % 64];
    }
};

void BM_Sad8x8(benchmark::State &state) {
    if (!available(state)) return;
    const Pictures p;
    const auto &k = video::sadKernels(levelOf(state));
    // Offset 130 is row 2, column 2 of a and 200 is row 3, column 8 of b; with stride 64 both 8x8
    // blocks lie inside the picture.
    for (auto _ : state) benchmark::DoNotOptimize(k.sad8x8(p.a.data() + 130, 64, p.b.data() + 200, 64));
}
BENCHMARK(BM_Sad8x8)->DenseRange(0, 2);

// One block's whole search over +-15 pixels.
void BM_SearchBlock(benchmark::State &state) {
    if (!available(state)) return;
    const Pictures p;
    const auto &k = video::sadKernels(levelOf(state));
    // 31 entries leave room for every offset from -15 to 15; nx and ny receive how many were
    // filled.
    int8_t xs[31], ys[31];
    const int nx = video::motionOffsets(24, 64, 15, xs), ny = video::motionOffsets(24, 64, 15, ys);
    // Row 24, column 24: a search of +-15 reaches from 9 to 24 + 15 + 8 = 47, inside the 64
    // columns and rows.
    const size_t at = 24 * 64 + 24;
    for (auto _ : state) {
        int x = 0, y = 0;
        k.searchBlock(p.b.data() + at, p.a.data() + at, 64, p.a.data() + p.a.size(), {xs, nx, ys, ny}, x, y);
        // x and y receive the chosen offset; their sum is kept so the search is not optimised
        // away.
        benchmark::DoNotOptimize(x + y);
    }
}
BENCHMARK(BM_SearchBlock)->DenseRange(0, 2);

struct Quantised {
    int32_t coefs[64];
    int16_t q[64];
    Quantised() {
        uint8_t block[64];
        // 37 is odd, so the 64 values (i * 37) % 256 are all different and jump sharply, e.g. i =
        // 7 gives 3; the transform then has many non-zero coefficients.
        for (int i = 0; i < 64; ++i) block[i] = static_cast<uint8_t>((i * 37) % 256);
        codec::forwardDCT(block, 8, coefs);
        // The scalar quantiser at table 2 gives every level the same input q.
        codec::quantiseScalar(coefs, codec::quantTables().intraQuant[2], q);
    }
};

void BM_InverseTransform(benchmark::State &state) {
    if (!available(state)) return;
    const Quantised b;
    const auto kernel = codec::inverseTransform(levelOf(state));
    uint8_t pixels[64];
    for (auto _ : state) {
        // The dequantiser table index 2 matches the quantiser that built b.q.
        kernel(b.q, codec::quantTables().intraDequant[2], pixels);
        benchmark::DoNotOptimize(pixels);
    }
}
BENCHMARK(BM_InverseTransform)->DenseRange(0, 2);

void BM_Quantise(benchmark::State &state) {
    if (!available(state)) return;
    const Quantised b;
    const auto kernel = codec::quantiseKernel(levelOf(state));
    int16_t out[64];
    for (auto _ : state) {
        // This quantises the raw coefficients again with table 5, not the stored q.
        benchmark::DoNotOptimize(kernel(b.coefs, codec::quantTables().intraQuant[5], out));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Quantise)->DenseRange(0, 2);

// The quantisation with the bit count of its result, as the candidate
// lists ask for them.
void BM_QuantiseCount(benchmark::State &state) {
    if (!available(state)) return;
    const Quantised b;
    const auto kernel = codec::quantiseCountKernel(levelOf(state));
    int16_t out[64];
    uint32_t bits;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kernel(b.coefs, codec::quantTables().intraQuant[5], out, bits));
        benchmark::DoNotOptimize(bits);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_QuantiseCount)->DenseRange(0, 2);

// Arg 0: the plain count, 2: the AVX2 count.
void BM_CoefficientBits(benchmark::State &state) {
    if (!available(state)) return;
    const Quantised b;
    // Only 0 and 2 are registered; argument 2 still passes through available, so a processor
    // without AVX2 skips it.
    const auto count = state.range(0) == 2 ? codec::coefficientBitsAvx2 : codec::coefficientBitsScalar;
    for (auto _ : state) benchmark::DoNotOptimize(count(b.q));
}
BENCHMARK(BM_CoefficientBits)->Arg(0)->Arg(2);

// The run candidates of one textured 8x8 block: scan choice, every
// tolerance's flattening, cost and error, and the staircase.
void BM_RunCandidates(benchmark::State &state) {
    const Pictures p;
    uint8_t block[64];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) block[y * 8 + x] = p.a[(8 + y) * 64 + 8 + x];
    TaviPlaneStats stats{};
    // The eight estimates are 300, 400, ..., 1000.
    for (int k = 0; k < 8; ++k) stats.estimate[k] = 300 + 100 * k;
    const video::Estimates e(stats);
    // The error measure points at the same 8x8 pixels in the picture, with its stride of 64.
    const video::ErrorMeasure measure = video::ErrorMeasure::block(p.a.data() + 8 * 64 + 8, 64);
    video::RunCandidates runs;
    video::CandidateList list;
    for (auto _ : state) {
        // The list is cleared each iteration so its size stays that of one block's candidates.
        list.clear();
        runs.add(list, block, measure, e);
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_RunCandidates);

// The 8x8 blocks of the textured picture, cycled through by the per-block
// benchmarks below, with their values sorted and the estimates in use. Every
// other block is made smooth, a gentle slope with a little grain, whose
// values repeat as in a camera's picture.
struct TexturedBlocks {
    static constexpr int kCount = 64;
    Pictures p;
    uint8_t block[kCount][64], sorted[kCount][64];
    TaviPlaneStats stats{};
    TexturedBlocks() {
        std::mt19937 rng(4);
        for (int n = 0; n < kCount; ++n) {
            // Block n sits at block row n / 8 and column n % 8: n = 9 starts at 8 * 64 + 8.
            uint8_t *pixels = p.a.data() + (n / 8 * 8) * 64 + n % 8 * 8;
            for (int i = 0; i < 64; ++i) {
                if (n % 2 == 1)
                    pixels[i / 8 * 64 + i % 8] =
                        static_cast<uint8_t>(60 + n + (i % 8) * (n % 5) + (i / 8) * 2 + rng() % 3);
                block[n][i] = pixels[i / 8 * 64 + i % 8];
            }
            std::copy(block[n], block[n] + 64, sorted[n]);
            // sorted keeps an ascending copy, as the pattern benchmarks take it.
            std::sort(sorted[n], sorted[n] + 64);
        }
        for (int k = 0; k < 8; ++k) stats.estimate[k] = 300 + 100 * k;
    }
    video::ErrorMeasure measure(int n) const {
        // Uses the same block position as the constructor, inside the modified picture.
        return video::ErrorMeasure::block(p.a.data() + (n / 8 * 8) * 64 + n % 8 * 8, 64);
    }
};

void BM_SortBlockValues(benchmark::State &state) {
    const TexturedBlocks b;
    uint8_t sorted[64];
    int n = 0;
    for (auto _ : state) {
        // n++ % kCount cycles through blocks 0 to 63.
        video::sortBlockValues(b.block[n++ % TexturedBlocks::kCount], sorted);
        benchmark::DoNotOptimize(sorted);
    }
}
BENCHMARK(BM_SortBlockValues);

// Colours, coding and error of the pattern candidate of an 8x8 block.
void BM_PatternCandidate(benchmark::State &state) {
    const TexturedBlocks b;
    const video::Estimates e(b.stats);
    video::CandidateList list;
    int n = 0;
    for (auto _ : state) {
        list.clear();
        const int k = n++ % TexturedBlocks::kCount;
        video::addPattern(list, b.block[k], b.sorted[k], b.measure(k), e);
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_PatternCandidate);

// The pattern coding of a block with its pattern colours.
void BM_PatternCoding(benchmark::State &state) {
    if (!available(state)) return;
    const TexturedBlocks b;
    const auto code = video::patternCoder(levelOf(state));
    unsigned params[TexturedBlocks::kCount];
    // The pattern colours are derived once, outside the timing, from each block's sorted values.
    for (int n = 0; n < TexturedBlocks::kCount; ++n) params[n] = video::patternColours(b.sorted[n]);
    uint8_t recon[64];
    int n = 0;
    for (auto _ : state) {
        const int k = n++ % TexturedBlocks::kCount;
        // Both the block and the reconstruction use a stride of 8.
        benchmark::DoNotOptimize(code(b.block[k], 8, params[k], recon, 8));
        benchmark::DoNotOptimize(recon);
    }
}
BENCHMARK(BM_PatternCoding)->DenseRange(0, 2);

// The intra candidates of an 8x8 block: transform, then per quantiser the
// quantisation, bit count, inverse transform and error.
void BM_IntraCandidates(benchmark::State &state) {
    const TexturedBlocks b;
    const video::Estimates e(b.stats);
    video::CandidateList list;
    int n = 0;
    for (auto _ : state) {
        list.clear();
        const int k = n++ % TexturedBlocks::kCount;
        video::addIntra(list, b.block[k], b.measure(k), e);
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_IntraCandidates);

void BM_RunScanChoice(benchmark::State &state) {
    if (!available(state)) return;
    const TexturedBlocks b;
    int n = 0;
    for (auto _ : state) {
        const uint8_t *block = b.block[n++ % TexturedBlocks::kCount];
        // The argument picks the AVX2 or the scalar scan choice.
        benchmark::DoNotOptimize(state.range(0) == 2 ? video::chooseRunScanAvx2(block)
                                                     : video::chooseRunScanScalar(block));
    }
}
BENCHMARK(BM_RunScanChoice)->Arg(0)->Arg(2);

// Gathering and writing the bundles of a 640x480 plane of mixed blocks.
void BM_Bundles640x480(benchmark::State &state) {
    using namespace tavi::video;
    // 80 columns by 60 rows, 4800 blocks per plane.
    constexpr uint32_t kWidth = 640, kHeight = 480, kColumns = kWidth / 8, kRows = kHeight / 8;
    std::vector<uint8_t> scratch(8 << 20), out(1 << 21);
    std::mt19937 rng(9);
    // 4096 random values drawn once; next wraps around them so no generator runs in the timed
    // loop.
    std::vector<uint32_t> values(4096);
    for (uint32_t &v : values) v = rng();
    for (auto _ : state) {
        // The pool and the bundles are rebuilt every iteration, so each plane starts empty.
        ScratchPool pool(scratch.data(), scratch.size());
        PlaneBundles b;
        if (!b.init(pool, kWidth, kHeight)) state.SkipWithError("no room");
        size_t n = 0;
        const auto next = [&] { return values[n++ % values.size()]; };
        for (uint32_t row = 0; row < kRows; ++row) {
            for (uint32_t col = 0; col < kColumns; ++col) {
                const unsigned type = next() % 4;  // fill, pattern, run, motion
                // The random choice 0 to 3 is written into the block-type bundle as the values 6,
                // 8, 3 and 2.
                b.bundle[kBlockTypes].putType(type == 0 ? 6 : type == 1 ? 8 : type == 2 ? 3 : 2);
                if (type == 0) {
                    b.bundle[kColors].putColor(next() & 255);
                } else if (type == 1) {
                    b.bundle[kColors].putColor(next() & 255);
                    b.bundle[kColors].putColor(next() & 255);
                    // A pattern block puts two colours and eight pattern bytes.
                    for (int i = 0; i < 8; ++i) b.bundle[kPatterns].putPattern(next() & 255);
                } else if (type == 2) {
                    // A run block puts six runs of 0 to 15, each with a colour.
                    for (int i = 0; i < 6; ++i) {
                        b.bundle[kRuns].putRun(next() % 16);
                        b.bundle[kColors].putColor(next() & 255);
                    }
                } else {
                    // Offsets are 0 to 30 minus 15, so -15 to 15.
                    b.bundle[kXOffsets].putOffset(static_cast<int>(next() % 31) - 15);
                    b.bundle[kYOffsets].putOffset(static_cast<int>(next() % 31) - 15);
                }
                // Every block type also puts a DC value of 0 to 2047.
                b.bundle[kDCIntra].putDC(static_cast<int>(next() % 2048));
            }
            // Each bundle is told the row ended after every block row.
            for (Bundle &bundle : b.bundle) bundle.endRow();
        }
        codec::BitWriter writer(out.data(), out.size());
        // All trees are written first, then per block row whatever chunk each bundle has due.
        for (Bundle &bundle : b.bundle) bundle.writeTree(writer);
        for (uint32_t row = 0; row < kRows; ++row)
            for (Bundle &bundle : b.bundle) bundle.writeChunkIfNeeded(writer);
        writer.align();
        benchmark::DoNotOptimize(writer.bytes());
    }
    // The rate counter multiplies the 4800 blocks by the iterations and divides by the time,
    // giving blocks per second.
    state.counters["blocks/s"] = benchmark::Counter(static_cast<double>(kColumns * kRows),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Bundles640x480)->Unit(benchmark::kMillisecond);

// A 1280x720 screen-like plane (flat areas, some noise) and the same with
// small changes: the source and reconstruction of the per-pixel kernels.
struct ScreenPlanes {
    static constexpr size_t kPixels = 1280 * 720;
    std::vector<uint8_t> a, b;
    ScreenPlanes() : a(kPixels), b(kPixels) {
        std::mt19937 rng(2);
        for (size_t i = 0; i < kPixels; ++i) {
            // The left 900 columns are flat bands 40 rows high stepping by 9 (row 100 gives 18);
            // the rest is noise.
            a[i] = static_cast<uint8_t>(i % 1280 < 900 ? (i / 1280 / 40) * 9 : rng());
            // b differs from a by -2 to 2, wrapping in a byte: 0 minus 2 becomes 254.
            b[i] = static_cast<uint8_t>(a[i] + rng() % 5 - 2);
        }
    }
};

void BM_ColourRows1280x720(benchmark::State &state) {
    if (!available(state)) return;
    const auto &k = intake::colourKernels(levelOf(state));
    // The four outputs go to offsets 0, 1280, 2560 and 3200 of one small buffer, rewritten on
    // every row pair.
    std::vector<uint8_t> picture(4 * ScreenPlanes::kPixels), planes(3 * 1280);
    std::mt19937 rng(3);
    for (uint8_t &v : picture) v = static_cast<uint8_t>(rng());
    for (auto _ : state) {
        // Two picture rows per step, 360 steps; chroma is taken from the row pair at half width,
        // 640.
        for (uint32_t y = 0; y < 720; y += 2) {
            const uint8_t *upper = picture.data() + 4 * 1280 * y;
            k.lumaRow(upper, 1280, planes.data(), planes.data() + 1280);
            k.lumaRow(upper + 4 * 1280, 1280, planes.data(), planes.data() + 1280);
            k.chromaRow(upper, upper + 4 * 1280, 640, planes.data() + 2560, planes.data() + 3200);
        }
        benchmark::DoNotOptimize(planes.data());
    }
}
BENCHMARK(BM_ColourRows1280x720)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_Pull1280x720(benchmark::State &state) {
    if (!available(state)) return;
    const ScreenPlanes p;
    const auto pull = driver::pullKernel(levelOf(state));
    // pull writes into this copy, so later iterations start from the plane the earlier ones left.
    std::vector<uint8_t> plane = p.a;
    for (auto _ : state) pull(plane.data(), p.b.data(), plane.size(), 2);
}
BENCHMARK(BM_Pull1280x720)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_PlaneError1280x720(benchmark::State &state) {
    if (!available(state)) return;
    const ScreenPlanes p;
    const auto sum = video::sumAbsDifferenceKernel(levelOf(state));
    for (auto _ : state) benchmark::DoNotOptimize(sum(p.a.data(), p.b.data(), p.a.size()));
}
BENCHMARK(BM_PlaneError1280x720)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_ChangedColours1280x720(benchmark::State &state) {
    if (!available(state)) return;
    const ScreenPlanes p;
    const auto count = video::changedColoursKernel(levelOf(state));
    for (auto _ : state) {
        // The histogram is zeroed each iteration so the counts stay those of one pass.
        uint64_t histogram[256] = {};
        count(p.a.data(), p.b.data(), 0, p.a.size(), histogram);
        benchmark::DoNotOptimize(histogram);
    }
}
BENCHMARK(BM_ChangedColours1280x720)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

// BENCHMARK_MAIN supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
