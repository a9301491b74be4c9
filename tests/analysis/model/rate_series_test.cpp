/*
 * Checks how a frame index becomes chart data. Each entry's low bit marks a key frame, and sizes
 * are shown per frame or scaled by 100000 / FrameTime to per second. The one-second average looks
 * ahead FramesPerSecond frames, and the reference rate lines scale the same way as the sizes. The
 * last test checks the y axis maximum and step chosen from the shown lines and the peak. Indexes
 * come from MakeIndex, whose zero padding supplies the sizes read past the last frame.
 */
#include "model/rate_series.h"

#include <gtest/gtest.h>

#include "model/y_range.h"

namespace qel::analysis {
namespace {

// An index as a load leaves it: sizes with flags, zeros past the frames.
TFrameIndex MakeIndex(int32_t frameTime, int32_t perSecond, std::vector<uint32_t> entries,
                      bool keyFlags = true) {
    TFrameIndex index;
    index.FrameCount = int32_t(entries.size());
    index.FrameTime = frameTime;
    index.FramesPerSecond = perSecond;
    index.HasKeyFlags = keyFlags;
    // Adds FramesPerSecond + 2 zero entries after the frames, so the one-second look-ahead from
    // the last frames reads zero sizes; the expected averages below count those zeros as frames.
    entries.resize(entries.size() + size_t(perSecond) + 2, 0);
    index.Entries = std::move(entries);
    return index;
}

TEST(RateSeries, ThirtyFramesPerSecondInBothUnits) {
    const TFrameIndex index = MakeIndex(3333, 30, {10001, 5000});
    const RateSeries perSecond = ComputeRateSeries(index, true);
    ASSERT_EQ(perSecond.PerFrame.size(), 2u);
    EXPECT_EQ(perSecond.PerFrame[0].x, 1);
    // Entry 10001 has its low bit set, so frame 1 is a key frame of 10000 bytes; per-second values
    // are size × 100000 / FrameTime.
    EXPECT_DOUBLE_EQ(perSecond.PerFrame[0].y, 10000 * 100000.0 / 3333);  // 300030.003...
    EXPECT_NEAR(perSecond.PerFrame[0].y, 300030.003, 0.001);
    EXPECT_DOUBLE_EQ(perSecond.PeakValue, perSecond.PerFrame[0].y);
    // Per-second lines are fixed: 150000 for 1x, doubled for 2x and again for 4x, and 1250000 for
    // DVD.
    EXPECT_EQ(perSecond.Lines.Rate1x, 150000);
    EXPECT_EQ(perSecond.Lines.Rate2x, 300000);
    EXPECT_EQ(perSecond.Lines.Rate4x, 600000);
    EXPECT_EQ(perSecond.Lines.RateDVD, 1250000);

    const RateSeries perFrame = ComputeRateSeries(index, false);
    EXPECT_EQ(perFrame.PerFrame[0].y, 10000);
    EXPECT_EQ(perFrame.PerFrame[1].y, 5000);
    EXPECT_EQ(perFrame.PeakValue, 10000);
    // Per-frame lines are the per-second ones × FrameTime / 100000 and are not rounded: 150000 ×
    // 3333 / 100000 = 4999.5.
    EXPECT_EQ(perFrame.Lines.Rate1x, 4999.5);
    EXPECT_EQ(perFrame.Lines.Rate2x, 9999);
    EXPECT_EQ(perFrame.Lines.Rate4x, 19998);
    EXPECT_EQ(perFrame.Lines.RateDVD, 41662.5);
    // The average over 30 frames of which only two exist: (10000 + 5000) / 30.
    EXPECT_EQ(perFrame.Average[0].y, 500);
    EXPECT_EQ(perFrame.Average[1].y, 166);  // 5000 / 30, truncated
    // The per-second average scales the truncated per-frame average 500, not the raw sum of 15000.
    EXPECT_DOUBLE_EQ(perSecond.Average[0].y, 500 * 100000.0 / 3333);
}

TEST(RateSeries, TheAverageLooksAheadOneSecondAndFallsAtTheEnd) {
    // Ten frames per second, fourteen frames of 1000 bytes.
    const TFrameIndex index = MakeIndex(10000, 10, std::vector<uint32_t>(14, 1000));
    const RateSeries series = ComputeRateSeries(index, false);
    // Frame 6 sums frames 6 to 15, and 15 lies in the zero padding, so 9000 / 10 = 900; each later
    // frame loses another 1000.
    const double expected[14] = {1000, 1000, 1000, 1000, 1000, 900, 800,
                                 700,  600,  500,  400,  300,  200, 100};
    ASSERT_EQ(series.Average.size(), 14u);
    for (size_t i = 0; i < 14; ++i) {
        EXPECT_EQ(series.Average[i].x, double(i + 1));
        EXPECT_EQ(series.Average[i].y, expected[i]) << "frame " << i + 1;
    }
}

TEST(RateSeries, KeyFrameMarksSitAtThePeak) {
    const TFrameIndex keyed = MakeIndex(4000, 25, {2001, 600, 801, 3000, 401});
    // Entries 2001, 801 and 401 carry the key bit; every mark takes the peak 3000 as its height,
    // not its own frame's size.
    const RateSeries series = ComputeRateSeries(keyed, false);
    ASSERT_EQ(series.KeyFrames.size(), 3u);
    const double frames[] = {1, 3, 5};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(series.KeyFrames[i].x, frames[i]);
        EXPECT_EQ(series.KeyFrames[i].y, 3000);
    }
    // Without key flags only frame 1 is marked, even when its bit 0 is clear.
    const RateSeries unflagged =
        ComputeRateSeries(MakeIndex(4000, 25, {2000, 601, 801}, false), false);
    ASSERT_EQ(unflagged.KeyFrames.size(), 1u);
    EXPECT_EQ(unflagged.KeyFrames[0].x, 1);
    EXPECT_EQ(unflagged.KeyFrames[0].y, 2000);

    // An empty index gives no points and a zero peak instead of failing.
    const RateSeries empty = ComputeRateSeries(MakeIndex(4000, 25, {}), true);
    EXPECT_TRUE(empty.PerFrame.empty());
    EXPECT_TRUE(empty.KeyFrames.empty());
    EXPECT_EQ(empty.PeakValue, 0);
}

TEST(YRange, RoundsTheHighestLineOrPeakUp) {
    const RateLines perSecond = ComputeRateLines(3333, true);
    const RateLines perFrame = ComputeRateLines(3333, false);
    const ShownLines only2x{false, true, false, false};
    const ShownLines only1x{true, false, false, false};
    const ShownLines all{true, true, true, true};
    const ShownLines none{false, false, false, false};
    // Step is maximum / 5 in every case. The maximum comes from the larger of the highest shown
    // line and the peak, rounded up: 612345 becomes 613000 per second, and 4999.5 becomes 5000 per
    // frame. With no line shown and a peak of 0 or 1, the floor is 1000 per second and 500 per
    // frame.
    struct Case {
        RateLines lines;
        ShownLines shown;
        double peak;
        bool perSecondMode;
        double maximum, step;
    } cases[] = {
        {perSecond, only2x, 250000, true, 300000, 60000},
        {perSecond, only2x, 612345, true, 613000, 122600},
        {perFrame, only1x, 3000, false, 5000, 1000},
        {perSecond, all, 10, true, 1250000, 250000},
        {perSecond, none, 1, true, 1000, 200},
        {perSecond, none, 0, true, 1000, 200},  // nothing to show: one unit
        {perFrame, none, 0, false, 500, 100},
        {perFrame, none, 503, false, 1000, 200},  // 503 -> 505 to the nearest 5 -> 1000
        {perFrame, none, 502, false, 500, 100},   // 502 -> 500 to the nearest 5
    };
    for (const Case &c : cases) {
        const YAxisRange range = ComputeYRange(c.lines, c.shown, c.peak, c.perSecondMode);
        EXPECT_EQ(range.Maximum, c.maximum) << c.peak;
        EXPECT_EQ(range.Step, c.step) << c.peak;
    }
}

}  // namespace
}  // namespace qel::analysis
