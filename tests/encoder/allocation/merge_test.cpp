// The multi-resolution merge: the keep-the-8x8-blocks candidate, the second
// run's budget and the records of areas that go scaled.
#include <gtest/gtest.h>

#include "records.h"
#include "tavimake.h"
#include "video/allocation.h"
#include "video/high_plane_merge.h"

namespace allocation_test {
namespace {

using namespace tavi::video;

constexpr int32_t kByte = 2048;

struct Frame {
    FrameLayout layout;
    std::vector<BlockRecord> low, high;
    std::vector<StepEntry> queue;

    Frame(uint32_t yWidth, uint32_t yHeight, uint32_t cWidth, uint32_t cHeight, uint32_t flags)
        : layout(frameLayout(yWidth, yHeight, cWidth, cHeight, flags)),
          low(layout.lowTotal),
          high(layout.highTotal),
          queue(layout.lowTotal) {}

    void run(uint32_t budget) {
        allocate(low.data(), layout.lowTotal, budget, queue.data());
        mergeHighPlanes(layout, low.data(), high.data(), budget, queue.data());
    }
};

TEST(MergeHighPlanes, UncoveredBlocksOfA24x24PlaneComeOffTheSecondBudget) {
    for (uint32_t budget : {51u, 52u}) {
        Frame f(24, 24, 16, 16, TAVI_FLAG_GRAYSCALE);
        ASSERT_EQ(f.layout.highTotal, 1u);
        // Covered blocks 0, 1, 3, 4 cost 5 bytes each; the five others (the
        // right column and the bottom row) 10 bytes each: U = 50 bytes.
        for (int b = 0; b < 9; ++b) {
            const bool covered = b % 3 < 2 && b / 3 < 2;
            f.low[b] = record({{(covered ? 5 : 10) * kByte, 10}}, kFill);
        }
        // Scaled fill for 1 byte, or the four blocks (20 bytes, error 40).
        f.high[0] = record({{kByte, 100}}, kFill);
        f.run(budget);
        // The second run has budget - 50 bytes: 1 byte pays the fill only.
        if (budget == 51) {
            EXPECT_EQ(f.high[0].type, kFill);
            EXPECT_EQ(f.low[0].type, kScaled);
        } else {
            EXPECT_EQ(f.high[0].type, kKeepEightByEight);
            EXPECT_EQ(f.low[0].type, kFill);
        }
    }
}

TEST(MergeHighPlanes, ScaledAreasRewriteTheirFourRecords) {
    Frame f(32, 16, 16, 8, TAVI_FLAG_GRAYSCALE);
    for (BlockRecord &r : f.low) r = record({{kByte, 30}}, kRaw);
    // Area 0 has two patterns; area 1 has no scaled candidate at all. The
    // budget leaves one byte after the cheapest candidates (2 + 4 bytes).
    f.high[0] = record({{2 * kByte, 300}, {3 * kByte, 200}}, kPattern);
    f.high[0].params[1] = 0x1234;
    f.high[1] = BlockRecord{};
    f.run(7);
    ASSERT_EQ(f.high[1].count, 1);
    EXPECT_EQ(f.high[1].types[0], kKeepEightByEight);
    EXPECT_EQ(f.high[1].rates[0], 4 * kByte);
    EXPECT_EQ(f.high[1].errors[0], 120);

    // Y is 4x2 blocks: area 0 covers blocks 0, 1, 4, 5.
    EXPECT_EQ(f.high[0].chosen, 1);
    EXPECT_EQ(f.low[0].type, kScaled);
    EXPECT_EQ(f.low[0].param, 0x1234);
    EXPECT_EQ(f.low[0].rate, 3 * kByte);
    EXPECT_EQ(f.low[0].error, 200);
    EXPECT_EQ(f.low[1].type, kPattern);
    EXPECT_EQ(f.low[4].type, kScaled);
    EXPECT_EQ(f.low[4].rate, 0);
    EXPECT_EQ(f.low[5].type, kScaled);
    for (int b : {2, 3, 6, 7}) EXPECT_EQ(f.low[b].type, kRaw) << b;
}

TEST(MergeHighPlanes, ABudgetOfZeroTakesTheCheapestScaledOrNot) {
    Frame f(32, 16, 16, 8, 0);
    for (BlockRecord &r : f.low) r = record({{kByte, 30}, {2 * kByte, 0}}, kFill);
    f.high[0] = record({{kByte, 500}}, kRaw);        // cheaper than the four blocks
    f.high[1] = record({{9 * kByte, 500}}, kIntra);  // dearer than the four blocks
    f.run(0);
    for (const BlockRecord &r : f.low) EXPECT_LE(r.chosen, 0);
    EXPECT_EQ(f.high[0].type, kRaw);
    EXPECT_EQ(f.low[0].type, kScaled);
    EXPECT_EQ(f.high[1].type, kKeepEightByEight);
    EXPECT_EQ(f.low[2].type, kFill);
}

TEST(MergeHighPlanes, GrayscaleWithAlphaMergesYAndAlphaWithTheYSize) {
    Frame f(32, 32, 16, 16, TAVI_FLAG_GRAYSCALE | TAVI_FLAG_ALPHA);
    ASSERT_EQ(f.layout.count, 2);
    ASSERT_EQ(f.layout.lowTotal, 32u);
    ASSERT_EQ(f.layout.highTotal, 8u);
    for (BlockRecord &r : f.low) r = record({{20 * kByte, 100}}, kRaw);
    for (uint32_t a = 0; a < 8; ++a) {
        f.high[a] = record({{kByte, 900}}, kFill);
        f.high[a].params[0] = static_cast<uint16_t>(a);
    }
    f.run(0);
    for (uint32_t a = 0; a < 8; ++a) {
        const uint32_t plane = a / 4, ax = a % 2, ay = a % 4 / 2;
        const BlockRecord &topLeft = f.low[plane * 16 + ay * 8 + ax * 2];
        EXPECT_EQ(topLeft.type, kScaled) << a;
        EXPECT_EQ(topLeft.param, static_cast<int32_t>(a)) << a;
        EXPECT_EQ((&topLeft)[1].type, kFill) << a;
    }
}

}  // namespace
}  // namespace allocation_test
