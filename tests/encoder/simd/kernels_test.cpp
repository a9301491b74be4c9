// Every SIMD kernel against its plain version on random and extreme
// inputs: the results must be equal bit for bit, at every level the
// processor has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "codec/coefficient_levels.h"
#include "codec/dct.h"
#include "codec/inverse_dct_kernels.h"
#include "codec/quant_tables.h"
#include "codec/quantise_kernels.h"
#include "codec/simd_level.h"
#include "video/block_sad.h"
#include "video/motion_search.h"
#include "video/pattern_block.h"
#include "video/run_block.h"
#include "video/run_candidates.h"

namespace {

using tavi::codec::SimdLevel;

// One row of the intra or the inter tables (an if rather than a conditional
// over the two arrays, which g++ -O1 with sanitizers reads as uninitialised).
const int32_t *tableRow(const tavi::codec::QuantTable &intra, const tavi::codec::QuantTable &inter,
                        bool useIntra, int level) {
    if (useIntra) return intra[level];
    return inter[level];
}

// Lists the SSE2 and AVX2 levels the processor supports, in that order. With neither, the suite
// has no instances.
std::vector<SimdLevel> levels() {
    std::vector<SimdLevel> found;
    for (SimdLevel l : {SimdLevel::kSse2, SimdLevel::kAvx2})
        if (tavi::codec::cpuSimdLevel() >= l) found.push_back(l);
    return found;
}

class Kernels : public ::testing::TestWithParam<SimdLevel> {
protected:
    // A fixed seed makes every failing trial reproducible.
    std::mt19937 rng{20240611};
    // Draws uniformly from −range to range, both ends included.
    int16_t randomCoefficient(int range) {
        return static_cast<int16_t>(std::uniform_int_distribution<int>(-range, range)(rng));
    }
};

// Quantised blocks as the coder makes them (from transformed pixels and
// differences), sparse ones, and any 16-bit values (hostile streams).
TEST_P(Kernels, InverseTransformEqualsPlain) {
    const auto &tables = tavi::codec::quantTables();
    const auto simd = tavi::codec::inverseTransform(GetParam());
    for (int trial = 0; trial < 6000; ++trial) {
        int16_t coefs[64] = {};
        // The kinds cycle: 0 transforms pixels for the intra tables, 1 transforms differences for
        // the inter tables, 2 is sparse, and 3 is any 16-bit value.
        const int kind = trial % 4;
        if (kind == 0 || kind == 1) {
            int32_t transformed[64];
            uint8_t pixels[64];
            int8_t diff[64];
            for (int i = 0; i < 64; ++i) {
                // Every seventh trial uses only 0 and 255, the pixel extremes.
                pixels[i] = static_cast<uint8_t>(rng() % (trial % 7 == 0 ? 2 : 256)) * (trial % 7 == 0 ? 255 : 1);
                diff[i] = static_cast<int8_t>(rng());
            }
            if (kind == 0)
                tavi::codec::forwardDCT(pixels, 8, transformed);
            else
                tavi::codec::forwardDCT(diff, 8, transformed);
            // Quantiser levels cycle through all 16.
            tavi::codec::quantiseScalar(transformed,
                                        tableRow(tables.intraQuant, tables.interQuant, kind == 0, trial % 16),
                                        coefs);
        } else if (kind == 2) {
            // Sets up to four coefficients within ±300. Fewer are set when positions repeat.
            for (int n = 0; n < 4; ++n) coefs[rng() % 64] = randomCoefficient(300);
        } else {
            for (int16_t &c : coefs) c = randomCoefficient(32767);
        }
        // The dequantiser is chosen apart from how the coefficients were made, so intra and inter
        // tables also meet the other kind's blocks.
        const int32_t *dequant =
            tableRow(tables.intraDequant, tables.interDequant, trial % 2 == 0, (trial / 4) % 16);
        uint8_t expected[64], actual[64];
        tavi::codec::inverseTransformScalar(coefs, dequant, expected);
        simd(coefs, dequant, actual);
        // The 64 output pixels must match byte for byte.
        ASSERT_EQ(0, std::memcmp(expected, actual, 64)) << "trial " << trial;
    }
}

TEST_P(Kernels, QuantiseEqualsPlain) {
    const auto &tables = tavi::codec::quantTables();
    const auto simd = tavi::codec::quantiseKernel(GetParam());
    for (int trial = 0; trial < 4000; ++trial) {
        int32_t coefs[64];
        // Ranges cycle through small values, values past 16 bits (4,200,000) and nearly the whole
        // 32-bit range.
        const int range = trial % 3 == 0 ? 2000 : trial % 3 == 1 ? 4200000 : 2147483647;
        for (int32_t &c : coefs) c = std::uniform_int_distribution<int32_t>(-range, range)(rng);
        // Every fifth trial keeps only the DC coefficient.
        if (trial % 5 == 0) std::fill(coefs + 1, coefs + 64, 0);  // DC only
        const int32_t *table = tableRow(tables.intraQuant, tables.interQuant, trial % 2 != 0, trial % 16);
        int16_t expected[64], actual[64];
        const bool expectedAc = tavi::codec::quantiseScalar(coefs, table, expected);
        const bool actualAc = simd(coefs, table, actual);
        // The returned flag must agree as well as the 64 values.
        ASSERT_EQ(expectedAc, actualAc) << "trial " << trial;
        ASSERT_EQ(0, std::memcmp(expected, actual, sizeof expected)) << "trial " << trial;
    }
}

TEST_P(Kernels, SumsOfAbsoluteDifferencesEqualPlain) {
    const auto &plain = tavi::video::kScalarSadKernels;
    const auto &simd = tavi::video::sadKernels(GetParam());
    // Both planes are 48 × 40 with a stride of 48.
    std::vector<uint8_t> a(48 * 40), b(48 * 40);
    for (int trial = 0; trial < 2000; ++trial) {
        for (size_t i = 0; i < a.size(); ++i) {
            // Every third trial fills `a` with only 0 and 255, giving the largest differences.
            a[i] = static_cast<uint8_t>(trial % 3 == 0 ? (rng() % 2) * 255 : rng());
            b[i] = static_cast<uint8_t>(rng());
        }
        // The block starts within the first 20 columns and 20 rows. The furthest read, column 19 +
        // 3 + 7 and row 26, stays inside the plane.
        const size_t at = rng() % 20 + 48 * (rng() % 20);
        ASSERT_EQ(plain.sad8x8(a.data() + at, 48, b.data() + at + 3, 48),
                  simd.sad8x8(a.data() + at, 48, b.data() + at + 3, 48));
        ASSERT_EQ(plain.sadDoubled(a.data() + at, 48, b.data()),
                  simd.sadDoubled(a.data() + at, 48, b.data()));
    }
}

// The search on pictures that contain their own blocks elsewhere, with
// ties, flat areas and blocks at every edge of the plane (the SIMD search
// must not read past the plane's end).
TEST_P(Kernels, MotionSearchEqualsPlain) {
    const auto &plain = tavi::video::kScalarSadKernels;
    const auto &simd = tavi::video::sadKernels(GetParam());
    for (int trial = 0; trial < 12; ++trial) {
        // Planes are 8 to 72 wide and 8 to 56 high, always whole 8 × 8 blocks.
        const uint32_t width = 8 * (1 + rng() % 9), height = 8 * (1 + rng() % 7);
        std::vector<uint8_t> source(size_t{width} * height), reference(source.size());
        for (size_t i = 0; i < source.size(); ++i) {
            // Every third trial repeats a short pattern, which gives many equal matches. Odd
            // trials use values 0 to 3 for near-flat areas, and the rest use full noise.
            reference[i] = static_cast<uint8_t>(trial % 3 == 0 ? (i % 7) * 3 : rng() % (trial % 2 ? 4 : 256));
            source[i] = static_cast<uint8_t>(rng() % 256);
        }
        // Shifted copies of the reference make exact and near matches.
        for (uint32_t y = 0; y + 3 < height; ++y)
            for (uint32_t x = 0; x + 2 < width; ++x)
                if ((x / 8 + y / 8 + trial) % 2) source[y * width + x] = reference[(y + 3) * width + x + 2];
        // A copy ending exactly at the plane's end.
        std::vector<uint8_t> ref(reference);
        // The end of the copy is passed so that the searches can keep their reads inside the
        // plane.
        const uint8_t *end = ref.data() + ref.size();
        for (uint32_t y = 0; y + 8 <= height; y += 8) {
            int8_t xs[31], ys[31];
            // Fills the allowed offsets for a range of 15 at this position and returns how many
            // there are. 31 = 2 × 15 + 1 is the most there can be.
            const int ny = tavi::video::motionOffsets(y, height, 15, ys);
            for (uint32_t x = 0; x + 8 <= width; x += 8) {
                const int nx = tavi::video::motionOffsets(x, width, 15, xs);
                const size_t at = size_t{y} * width + x;
                int px = 0, py = 0, sx = 0, sy = 0;
                // Both searches must settle on the same vector, including how they break ties.
                plain.searchBlock(source.data() + at, ref.data() + at, width, end, {xs, nx, ys, ny}, px, py);
                simd.searchBlock(source.data() + at, ref.data() + at, width, end, {xs, nx, ys, ny}, sx, sy);
                ASSERT_EQ(px, sx) << width << "x" << height << " block " << x << "," << y;
                ASSERT_EQ(py, sy) << width << "x" << height << " block " << x << "," << y;
            }
        }
    }
}

// Dense blocks of small and of any magnitudes, -32768, sparse blocks (a
// few coefficients, or one quadrant of squares, or the DC alone).
void randomCoefficients(std::mt19937 &rng, int trial, int16_t coefs[64]) {
    // Draws uniformly from `from` to `to`, both ends included.
    const auto any = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); };
    std::fill(coefs, coefs + 64, int16_t{0});
    switch (trial % 5) {
        case 0:
        case 1: {
            // Either tiny values from −3 to 2, or the full 16-bit range from −32768 to 32767.
            const int range = trial % 2 == 0 ? 3 : 32768;
            for (int i = 0; i < 64; ++i) coefs[i] = static_cast<int16_t>(any(-range, range - 1));
            break;
        }
        case 2:
            // One to six coefficients, each of a random bit width up to 15.
            for (int n = any(1, 6); n > 0; --n) {
                const int bits = any(0, 15);
                coefs[any(0, 63)] = static_cast<int16_t>(any(-(1 << bits), (1 << bits) - 1));
            }
            break;
        case 3: {
            // Picks one of the four 4 × 4 quadrants. About a third of its coefficients are set.
            const int row = 4 * any(0, 1), column = 4 * any(0, 1);
            for (int i = 0; i < 16; ++i)
                if (any(0, 2) == 0) coefs[(row + i / 4) * 8 + column + i % 4] = static_cast<int16_t>(any(-40, 40));
            break;
        }
        default: coefs[0] = static_cast<int16_t>(any(-32768, 32767)); break;
    }
    // Every seventh trial forces −32768, the one value whose negation does not fit in 16 bits.
    if (trial % 7 == 0) coefs[trial % 64] = -32768;
}

TEST(CoefficientBits, Avx2EqualsPlain) {
    if (tavi::codec::cpuSimdLevel() < SimdLevel::kAvx2) GTEST_SKIP() << "no AVX2";
    std::mt19937 rng(11);
    for (int trial = 0; trial < 20000; ++trial) {
        int16_t coefs[64];
        randomCoefficients(rng, trial, coefs);
        ASSERT_EQ(tavi::codec::coefficientBitsScalar(coefs), tavi::codec::coefficientBitsAvx2(coefs))
            << "trial " << trial;
    }
}

// Transformed pixels and differences at every quantiser, and any values.
TEST_P(Kernels, QuantiseAndCountEqualsPlain) {
    const auto &tables = tavi::codec::quantTables();
    const auto simd = tavi::codec::quantiseCountKernel(GetParam());
    for (int trial = 0; trial < 8000; ++trial) {
        int32_t coefs[64];
        // One trial in three uses raw 32-bit values. The rest come from transforming pixels or
        // differences.
        if (trial % 3 == 2) {
            const int range = trial % 2 == 0 ? 4200000 : 2147483647;
            for (int32_t &c : coefs) c = std::uniform_int_distribution<int32_t>(-range, range)(rng);
        } else {
            int16_t values[64];
            randomCoefficients(rng, trial, values);
            uint8_t pixels[64];
            int8_t diff[64];
            for (int i = 0; i < 64; ++i) {
                // The coefficient values reduced to bytes give the pixels. The remainder mod 128
                // gives differences from −127 to 127.
                pixels[i] = static_cast<uint8_t>(values[i]);
                diff[i] = static_cast<int8_t>(values[i] % 128);
            }
            if (trial % 3 == 0)
                tavi::codec::forwardDCT(pixels, 8, coefs);
            else
                tavi::codec::forwardDCT(diff, 8, coefs);
        }
        // Pixels take the intra tables and differences the inter tables. Raw values never take the
        // intra tables, since trial % 3 is 2 for them.
        const int32_t *table = tableRow(tables.intraQuant, tables.interQuant, trial % 3 == 0, trial % 16);
        int16_t expected[64], actual[64];
        uint32_t expectedBits = 0, actualBits = 0;
        const bool expectedAc = tavi::codec::quantiseCountScalar(coefs, table, expected, expectedBits);
        const bool actualAc = simd(coefs, table, actual, actualBits);
        ASSERT_EQ(expectedAc, actualAc) << "trial " << trial;
        ASSERT_EQ(0, std::memcmp(expected, actual, sizeof expected)) << "trial " << trial;
        // The bit counts must match as well as the flag and the values.
        ASSERT_EQ(expectedBits, actualBits) << "trial " << trial;
    }
}

// Blocks whose best scan is clear, blocks of ties (flat, two values) and
// noise.
TEST(RunScanChoice, Avx2EqualsPlain) {
    if (tavi::codec::cpuSimdLevel() < SimdLevel::kAvx2) GTEST_SKIP() << "no AVX2";
    std::mt19937 rng(7);
    for (int trial = 0; trial < 5000; ++trial) {
        uint8_t block[64];
        for (int i = 0; i < 64; ++i) {
            switch (trial % 4) {
                case 0: block[i] = static_cast<uint8_t>(rng()); break;
                // A ramp along each row with slight noise.
                case 1: block[i] = static_cast<uint8_t>((i % 8) * 30 + rng() % 3); break;
                // A ramp down the columns, so the best scan differs from the case above.
                case 2: block[i] = static_cast<uint8_t>((i / 8) * 30 + rng() % 2); break;
                // Only 0 and 255, which gives many ties between scans.
                default: block[i] = static_cast<uint8_t>(rng() % 2 ? 255 : 0); break;
            }
        }
        // Every fiftieth trial is one flat value, where every scan costs the same.
        if (trial % 50 == 0) std::fill(block, block + 64, static_cast<uint8_t>(trial));
        ASSERT_EQ(tavi::video::chooseRunScanScalar(block), tavi::video::chooseRunScanAvx2(block))
            << "trial " << trial;
    }
}

// The segments of every flattening of a sequence, tolerance after rising
// tolerance, as one kernel set finds them.
std::vector<int> flattenings(const tavi::video::RunKernels &k, const uint8_t v[64]) {
    tavi::video::SegmentMedians m;
    // Fills the range table that growSegment works from.
    k.segmentRanges(v, m.range);
    std::vector<int> seen;
    unsigned tolerance = 0;
    // Each pass walks the segments from the start. A segment is regrown if it is not grown yet or
    // its stopAt is at or below the tolerance. Every segment's state is recorded. The smallest
    // stopAt seen becomes the next tolerance, and the walk ends once every segment's stopAt is 256
    // or more.
    for (;;) {
        unsigned stop = 256;
        for (int start = 0; start < 64;) {
            if (m.length[start] == 0 || m.stopAt[start] <= tolerance)
                k.growSegment(v, start, tolerance, m);
            seen.insert(seen.end(), {start, m.length[start], m.median[start], m.error[start],
                                     m.stopAt[start]});
            stop = std::min<unsigned>(stop, m.stopAt[start]);
            // The next segment begins where this one ends.
            start += m.length[start];
        }
        if (stop >= 256) return seen;
        tolerance = stop;
    }
}

TEST_P(Kernels, RunFlatteningKernelsEqualPlain) {
    const auto &plain = tavi::video::kScalarRunKernels;
    const auto &simd = tavi::video::runKernels(GetParam());
    for (int trial = 0; trial < 3000; ++trial) {
        uint8_t v[64];
        for (uint8_t &x : v)
            x = static_cast<uint8_t>(trial % 4 == 0 ? (rng() % 2) * 255 : rng() % (1 + trial % 256));
        // Tables of 16 rows of 64 entries, aligned to 32 bytes.
        alignas(32) uint8_t expected[16][64], actual[16][64];
        plain.segmentRanges(v, expected);
        simd.segmentRanges(v, actual);
        // Only entries where s + n stays inside the 64 values are compared.
        for (int n = 0; n < 16; ++n)
            for (int s = 0; s + n < 64; ++s)
                ASSERT_EQ(expected[n][s], actual[n][s]) << "trial " << trial << " n " << n << " s " << s;
        // Whole flattening sequences must match: every segment's start, length, median, error and
        // stop tolerance at every tolerance reached.
        ASSERT_EQ(flattenings(plain, v), flattenings(simd, v)) << "trial " << trial;

        uint8_t values[64];
        for (uint8_t &x : values) x = static_cast<uint8_t>(rng());
        // Counts run from 0 to 64, covering both the empty and the full list.
        const int n = trial % 65;
        // The centre cycles through 0, 255 and a random value.
        const auto centre = static_cast<uint8_t>(trial % 3 == 0 ? 0 : trial % 3 == 1 ? 255 : rng());
        ASSERT_EQ(plain.spreadError(values, n, centre), simd.spreadError(values, n, centre))
            << "trial " << trial << " n " << n;
    }
}

// Blocks of noise, of two values and flat, with colours of every order,
// equal colours and colours at equal distances; strides of 8 and wider.
TEST_P(Kernels, PatternCodingEqualsPlain) {
    const auto simd = tavi::video::patternCoder(GetParam());
    for (int trial = 0; trial < 6000; ++trial) {
        // Strides other than 8 (24 for the source, 17 for the destination) make rows that do not
        // start at a multiple of 8.
        const ptrdiff_t srcStride = trial % 3 == 0 ? 8 : 24, dstStride = trial % 2 == 0 ? 8 : 17;
        std::vector<uint8_t> src(8 * srcStride);
        const int a = static_cast<int>(rng() % 256), b = static_cast<int>(rng() % 256);
        for (uint8_t &x : src) {
            switch (trial % 4) {
                case 0: x = static_cast<uint8_t>(rng()); break;
                case 1: x = static_cast<uint8_t>(rng() % 2 ? a : b); break;
                case 2: x = static_cast<uint8_t>(a); break;
                // Values within ±4 of one level, clamped to 0..255.
                default: x = static_cast<uint8_t>(std::clamp(a + static_cast<int>(rng() % 9) - 4, 0, 255)); break;
            }
        }
        int c0 = static_cast<int>(rng() % 256), c1 = static_cast<int>(rng() % 256);
        // Every fifth trial uses two equal colours.
        if (trial % 5 == 0) c1 = c0;
        if (trial % 5 == 1) {  // the block's value halfway between the colours
            c0 = std::max(a - 3, 0);
            c1 = std::min(a + 3, 255);
        }
        // The parameter packs the first colour low and the second times 256, as patternColours
        // returns them.
        const unsigned param = static_cast<unsigned>(c0 + 256 * c1);
        // Both destinations start filled with 7 and are compared whole. A write to the bytes
        // between rows therefore shows up as a mismatch.
        std::vector<uint8_t> expected(8 * dstStride, 7), actual(8 * dstStride, 7);
        const tavi::video::PatternCoding e =
            tavi::video::codePatternScalar(src.data(), srcStride, param, expected.data(), dstStride);
        const tavi::video::PatternCoding g = simd(src.data(), srcStride, param, actual.data(), dstStride);
        // The coded colours and the eight row bytes must match, as well as the pixels.
        ASSERT_EQ(0, std::memcmp(e.colours, g.colours, 2)) << "trial " << trial;
        ASSERT_EQ(0, std::memcmp(e.rows, g.rows, 8)) << "trial " << trial;
        ASSERT_EQ(expected, actual) << "trial " << trial;
    }
}

// One instance is made per supported level, named by simdLevelName.
INSTANTIATE_TEST_SUITE_P(Levels, Kernels, ::testing::ValuesIn(levels()),
                         [](const ::testing::TestParamInfo<SimdLevel> &info) {
                             return std::string(tavi::codec::simdLevelName(info.param));
                         });
// An instance list may be empty, which happens on processors without SSE2.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Kernels);

}  // namespace
