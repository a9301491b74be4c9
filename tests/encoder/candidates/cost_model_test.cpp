// The cost model's updates: estimates from the histories, the colour cost
// before a frame and its fold after it.
#include "video/cost_model.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace candidates_test {
namespace {

using namespace tavi::video;

TaviStatsGroup group(uint32_t min, uint32_t max, std::array<uint32_t, 4> samples,
                     std::array<uint32_t, 4> weights) {
    TaviStatsGroup g{min, max, {}, {}};
    for (int i = 0; i < 4; ++i) {
        g.sample[i] = samples[i];
        g.weight[i] = weights[i];
    }
    return g;
}

TEST(CostModelEstimates, AverageOfTheHistoriesClampedAndShifted) {
    TaviPlaneStats s{};
    s.estimate[2] = 777;
    s.g0 = group(102, 1024, {17, 17, 17, 17}, {10, 10, 10, 10});  // 68 * 256 / 40 = 435
    s.g1 = group(76, 1024, {1, 2, 3, 4}, {100, 100, 100, 100});   // 2560 / 400 = 6 -> 76
    s.g3 = group(8192, 16384, {9000, 0, 0, 0}, {2, 2, 2, 2});     // 288000 -> 16384
    // Sums whose product with 256 does not fit 32 bits: 12000, not a wrapped value.
    s.g4 = group(1024, 16384, {49152000, 49152000, 49152000, 49152000},
                 {1048576, 1048576, 1048576, 1048576});
    s.g5 = group(1152, 2816, {94, 80, 70, 60}, {10, 20, 30, 40});  // 304 * 256 / 100 = 778 -> 1152
    updateEstimates(s);
    EXPECT_EQ(s.estimate[0], 435u);
    EXPECT_EQ(s.estimate[1], 76u);
    EXPECT_EQ(s.estimate[2], 777u);
    EXPECT_EQ(s.estimate[3], 16384u);
    EXPECT_EQ(s.estimate[4], 12000u);
    EXPECT_EQ(s.estimate[5], 1152u);
    // Entry 3 = 2, 2 = 1, 1 = 0; entry 0 stays for the plane encoder to refill.
    EXPECT_EQ(s.g5.sample[0], 94u);
    EXPECT_EQ(s.g5.sample[1], 94u);
    EXPECT_EQ(s.g5.sample[2], 80u);
    EXPECT_EQ(s.g5.sample[3], 70u);
    EXPECT_EQ(s.g5.weight[3], 30u);
}

TEST(CostModelColour, EntropyOfTheChangedPixelsPlusCorrection) {
    struct Case {
        const char *what;
        std::vector<uint8_t> plane, reference;
        uint32_t colourMin, colourMax;
        int32_t correction;
        uint32_t estimate;
        int32_t offset;
    };
    std::vector<uint8_t> alternating(64), flat(64, 90), shifted(64);
    for (int i = 0; i < 64; ++i) alternating[i] = i % 2 ? 200 : 10;
    for (int i = 0; i < 64; ++i) shifted[i] = static_cast<uint8_t>(alternating[i] + (i % 3) - 1);
    // Two values, 32 pixels each: 1 bit per pixel, E = 8 bytes, a = 8 * 2048 / 64 = 256.
    const std::vector<Case> cases = {
        {"two values", alternating, {}, 0, 2048, 100, 356, 100},
        {"clamped to the minimum", alternating, {}, 640, 2048, 100, 640, 384},
        {"negative correction, signed test", alternating, {}, 0, 2048, -1000, 0, -256},
        {"clamped to the maximum", alternating, {}, 0, 2048, 5000, 2048, 1792},
        // Only the first pixel counts: one value, no entropy.
        {"flat", flat, {}, 0, 2048, 7, 7, 7},
        // Every pixel within 1 of the reference: nothing counts, a = colourMin.
        {"unchanged against the reference", alternating, shifted, 300, 2048, 0, 300, 0},
    };
    for (const Case &c : cases) {
        TaviPlaneStats s{};
        s.colourMin = c.colourMin;
        s.colourMax = c.colourMax;
        s.colourCorrection = c.correction;
        updateColourCost(s, c.plane.data(), c.reference.empty() ? nullptr : c.reference.data(), 8,
                         8);
        EXPECT_EQ(s.estimate[2], c.estimate) << c.what;
        EXPECT_EQ(s.colourOffset, c.offset) << c.what;
        EXPECT_EQ(s.colourCorrection, static_cast<int32_t>(c.estimate >> 8)) << c.what;
        EXPECT_EQ(s.colourWeight, 1u) << c.what;
    }
}

TEST(CostModelColour, FoldGivesMeasuredCostPerColourLessTheEstimate) {
    TaviPlaneStats s{};
    s.colourMax = 2048;
    std::vector<uint8_t> alternating(64);
    for (int i = 0; i < 64; ++i) alternating[i] = i % 2 ? 200 : 10;
    s.colourCorrection = 100;
    updateColourCost(s, alternating.data(), nullptr, 8, 8);  // estimate 356, offset 100
    // Ten colours or fewer: the previous correction less the fraction of a bit.
    TaviPlaneStats few = s;
    reportBundle(few, StatsGroup::kColours, 80, 10);
    foldColourCost(few);
    EXPECT_EQ(few.colourCorrection, 256 - 356 + 100);

    reportBundle(s, StatsGroup::kColours, 8000, 999);
    foldColourCost(s);
    EXPECT_EQ(s.colourCorrection, 8000 * 256 / 1000 - 356 + 100);

    // A large plane's colour bits times 256 do not fit 32 bits.
    TaviPlaneStats large = s;
    large.estimate[2] = 2000;
    large.colourOffset = 0;
    reportBundle(large, StatsGroup::kColours, 20000000, 2499999);
    foldColourCost(large);
    EXPECT_EQ(large.colourCorrection, 2048 - 2000);
}

}  // namespace
}  // namespace candidates_test
