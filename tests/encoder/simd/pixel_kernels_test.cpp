// The per-pixel kernels against their plain versions at every level the
// processor has: the colour conversion's rows, the pull toward the
// reconstruction, the plane error, the count of changed colours and the
// change measure's count. Lengths
// run through every tail of the 16- and 32-byte steps; the bytes are noise,
// only 0 and 255, runs of one value, or near their partners.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "codec/simd_level.h"
#include "driver/change_count.h"
#include "driver/pull_kernels.h"
#include "intake/colour_kernels.h"
#include "video/changed_colours.h"
#include "video/plane_error.h"

namespace {

using tavi::codec::SimdLevel;
using Bytes = std::vector<uint8_t>;

std::vector<SimdLevel> levels() {
    std::vector<SimdLevel> found;
    for (SimdLevel l : {SimdLevel::kSse2, SimdLevel::kAvx2})
        if (tavi::codec::cpuSimdLevel() >= l) found.push_back(l);
    return found;
}

class PixelKernels : public ::testing::TestWithParam<SimdLevel> {
protected:
    std::mt19937 rng{20240917};

    // Every length up to 80, then longer ones.
    size_t lengthOf(int trial) { return trial <= 80 ? trial : 81 + rng() % 3000; }

    // n bytes of the kind trial % 4 chooses.
    Bytes bytes(size_t n, int trial) {
        Bytes out(n);
        uint8_t run = 0;
        for (size_t i = 0; i < n; ++i) {
            switch (trial % 4) {
                case 0:
                    out[i] = static_cast<uint8_t>(rng());
                    break;
                case 1:
                    out[i] = rng() % 2 ? 255 : 0;
                    break;
                case 2:
                    if (rng() % 6 == 0) run = static_cast<uint8_t>(rng());
                    out[i] = run;
                    break;
                default:
                    out[i] = static_cast<uint8_t>(i / 3 * 7);
                    break;
            }
        }
        return out;
    }

    // like, every byte moved by -3 ... 3 (kept in 0 ... 255).
    Bytes near(const Bytes &like) {
        Bytes out(like);
        for (uint8_t &b : out)
            b = static_cast<uint8_t>(std::clamp<int>(b + int(rng() % 7) - 3, 0, 255));
        return out;
    }
};

// Both rows of the blocks may be the same (an odd last row). The outputs
// carry a margin that no kernel may write.
TEST_P(PixelKernels, ColourRowsEqualPlain) {
    const auto &plain = tavi::intake::kScalarColourKernels;
    const auto &simd = tavi::intake::colourKernels(GetParam());
    for (int trial = 0; trial < 400; ++trial) {
        const auto n = static_cast<uint32_t>(lengthOf(trial));
        const Bytes upper = bytes(8 * size_t{n}, trial);
        const Bytes lower = trial % 5 == 0 ? upper : bytes(upper.size(), trial + rng() % 4);
        Bytes expected[4], actual[4];
        for (int k = 0; k < 4; ++k) expected[k] = actual[k] = Bytes(n + 40, 0xCD);
        plain.lumaRow(upper.data(), n, expected[0].data(), expected[1].data());
        simd.lumaRow(upper.data(), n, actual[0].data(), actual[1].data());
        plain.chromaRow(upper.data(), lower.data(), n, expected[2].data(), expected[3].data());
        simd.chromaRow(upper.data(), lower.data(), n, actual[2].data(), actual[3].data());
        for (int k = 0; k < 4; ++k)
            ASSERT_EQ(expected[k], actual[k]) << "trial " << trial << " output " << k;
    }
}

TEST_P(PixelKernels, PullEqualsPlain) {
    const auto simd = tavi::driver::pullKernel(GetParam());
    const uint32_t tolerances[] = {0, 1, 2, 3, 7, 254, 255, 1000};
    for (int trial = 0; trial < 400; ++trial) {
        const size_t n = lengthOf(trial);
        const Bytes reconstruction = bytes(n, trial);
        const Bytes plane = trial % 7 == 0 ? bytes(n, trial + 1) : near(reconstruction);
        const uint32_t tolerance = tolerances[trial % 8];
        Bytes expected = plane, actual = plane;
        tavi::driver::pullScalar(expected.data(), reconstruction.data(), n, tolerance);
        simd(actual.data(), reconstruction.data(), n, tolerance);
        ASSERT_EQ(expected, actual) << "trial " << trial << " tolerance " << tolerance;
    }
}

TEST_P(PixelKernels, PlaneErrorEqualsPlain) {
    const auto simd = tavi::video::sumAbsDifferenceKernel(GetParam());
    for (int trial = 0; trial < 400; ++trial) {
        const size_t n = lengthOf(trial);
        const Bytes a = bytes(n, trial);
        const Bytes b = trial % 3 == 0 ? bytes(n, trial + 1) : near(a);
        ASSERT_EQ(tavi::video::sumAbsDifferenceScalar(a.data(), b.data(), n),
                  simd(a.data(), b.data(), n))
            << "trial " << trial;
    }
    // The largest differences over many bytes.
    const Bytes zeros(100000, 0), full(100000, 255);
    EXPECT_EQ(simd(zeros.data(), full.data(), full.size()), 25500000u);
}

// Ranges that start at the plane's first pixel or inside it, with and
// without a reference; the kernels add to what the histogram holds.
TEST_P(PixelKernels, ChangedColoursEqualPlain) {
    const auto simd = tavi::video::changedColoursKernel(GetParam());
    for (int trial = 0; trial < 600; ++trial) {
        const size_t n = lengthOf(trial / 2) + 1;
        const Bytes plane = bytes(n, trial);
        const Bytes reference = near(plane);
        const uint8_t *ref = trial % 3 == 0 ? nullptr : reference.data();
        const size_t begin = trial % 2 ? 0 : rng() % n;
        const size_t end = trial % 5 ? n : begin + rng() % (n - begin + 1);
        uint64_t expected[256], actual[256];
        std::fill(expected, expected + 256, trial);
        std::fill(actual, actual + 256, trial);
        tavi::video::countChangedScalar(plane.data(), ref, begin, end, expected);
        simd(plane.data(), ref, begin, end, actual);
        ASSERT_TRUE(std::equal(expected, expected + 256, actual))
            << "trial " << trial << " pixels " << begin << ".." << end;
    }
}

// The four tables may be filled differently; their sums must agree.
TEST_P(PixelKernels, ChangeCountEqualsPlain) {
    const auto simd = tavi::driver::changeCountKernel(GetParam());
    for (int trial = 0; trial < 400; ++trial) {
        const size_t n = lengthOf(trial);
        const Bytes plane = bytes(n, trial);
        const Bytes reference = trial % 5 == 0   ? plane
                                : trial % 5 == 1 ? bytes(n, trial + 1)
                                                 : near(plane);
        uint32_t expected[4][256] = {}, actual[4][256] = {};
        tavi::driver::countChangesScalar(plane.data(), reference.data(), n, expected);
        simd(plane.data(), reference.data(), n, actual);
        for (int v = 0; v < 256; ++v)
            ASSERT_EQ(expected[0][v] + expected[1][v] + expected[2][v] + expected[3][v],
                      actual[0][v] + actual[1][v] + actual[2][v] + actual[3][v])
                << "trial " << trial << " value " << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, PixelKernels, ::testing::ValuesIn(levels()),
                         [](const ::testing::TestParamInfo<SimdLevel> &info) {
                             return std::string(tavi::codec::simdLevelName(info.param));
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PixelKernels);

}  // namespace
