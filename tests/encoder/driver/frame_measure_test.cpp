// The information measures and how a pass shares its bytes by them.
#include <gtest/gtest.h>

#include <cmath>

#include "driver/frame_complexity.h"
#include "driver/frame_target.h"
#include "driver/information_measure.h"
#include "driver_fixture.h"
#include "support/scratch_dir.h"

namespace tavi::driver_test {
namespace {

using namespace tavi::driver;

// histogramEntropy returns the total information of every counted value in whole bytes, with the
// fraction dropped: 2000 bits give 250, 6144 bits give 768, and 3245.1 bits give 405 rather than
// 406.
TEST(InformationMeasure, EntropyOfHistograms) {
    uint32_t counts[256] = {};
    EXPECT_EQ(histogramEntropy(counts), 0u) << "empty";
    counts[7] = 1000;
    EXPECT_EQ(histogramEntropy(counts), 0u) << "one value";
    counts[9] = 1000;
    EXPECT_EQ(histogramEntropy(counts), 250u) << "two values, a bit each";
    counts[9] = 3000;  // 1000 x 2 bits + 3000 x log2(4/3) bits = 3245.1 bits
    EXPECT_EQ(histogramEntropy(counts), 405u);
    for (uint32_t &n : counts) n = 3;
    EXPECT_EQ(histogramEntropy(counts), 768u) << "all 256 values: 8 bits each";
    // A value seen once among more than 2^32 costs 32 bits, not 33.
    uint32_t rare[256] = {};
    // These counts sum to 2 x UINT32_MAX + 1, which is more than 32 bits can hold.
    rare[0] = rare[2] = UINT32_MAX;
    rare[1] = 1;
    // Each large count costs about one bit per occurrence. The lone value then adds its 32 bits,
    // and the sum is turned into bytes by truncation.
    const double common = 2.0 * UINT32_MAX * -std::log2(UINT32_MAX / (2.0 * UINT32_MAX + 1));
    EXPECT_EQ(histogramEntropy(rare), static_cast<uint32_t>((common + 32) / 8));
}

TEST(InformationMeasure, ChangeCountsTheValuesOfBytesThatMovedMoreThanTwo) {
    const uint8_t plane[] = {10, 13, 100, 100, 200, 0, 255, 50};
    const uint8_t ref[] = {12, 10, 50, 100, 197, 3, 0, 52};
    // Moved by more than 2: 13 (3), 100 (50), 200 (3), 0 (3), 255 (255).
    uint32_t counts[256] = {};
    counts[13] = counts[100] = counts[200] = counts[0] = counts[255] = 1;
    // A move must exceed 2. So 10 against 12 and 50 against 52 are left out, and each moved byte
    // is counted under its own value, not the reference's.
    EXPECT_EQ(changeMeasure(plane, ref, sizeof plane), histogramEntropy(counts));
    // When nothing moved, the histogram stays empty and costs 0.
    EXPECT_EQ(changeMeasure(plane, plane, sizeof plane), 0u);
    uint32_t all[256] = {};
    for (uint8_t v : plane) all[v]++;
    EXPECT_EQ(keyMeasure(plane, sizeof plane), histogramEntropy(all));
    // Sizes that are not a multiple of four: the values after the last four.
    all[50]--;
    // Seven bytes leave three after the first four, so only the final 50 drops out of the counts.
    EXPECT_EQ(keyMeasure(plane, 7), histogramEntropy(all));
    uint32_t firstFive[256] = {};
    firstFive[13] = firstFive[100] = firstFive[200] = 1;
    // Of the first five bytes, 13, 100 and 200 moved by more than 2. The 10 moved by exactly 2,
    // and the 100 at index 3 did not move.
    EXPECT_EQ(changeMeasure(plane, ref, 5), histogramEntropy(firstFive));
}

// A picture of one colour.
std::vector<uint8_t> flat(uint32_t width, uint32_t height) {
    std::vector<uint8_t> p(size_t{width} * height * 4, 90);
    for (size_t i = 3; i < p.size(); i += 4) p[i] = 255;
    return p;
}

// The preview count is larger than the number of pictures given, so all four pictures sit in slots
// 0 to 3 and can be checked slot by slot.
TEST(FrameComplexity, OfQueuedFramesOnASessionOfTheLibrary) {
    qel::test::ScratchDir dir;
    SessionArgs a;
    a.width = 40;
    a.height = 24;
    a.totalFrames = 10;
    a.previewFrames = 64;  // the frames stay in the queue
    a.flags = 1000;        // with alpha
    DriverSession s(dir.path("measure.tav"), a);
    const std::vector<uint8_t> first = clipPicture(40, 24, 0), moved = clipPicture(40, 24, 3);
    s.putPicture(first, 100, 1000);
    s.putPicture(moved, 100, 1000);
    s.putPicture(moved, 100, 1000);
    s.putPicture(flat(40, 24), 100, 1000, 1);
    ASSERT_EQ(s->queuedCount, 4u);

    // A 40 x 24 picture has 960 luma bytes, and its chroma planes are taken at 24 x 16, which is
    // 384 bytes.
    const uint64_t luma = 40 * 24, chroma = 24 * 16;
    const uint32_t keySum = keyMeasure(s->yQueue[0], luma) + keyMeasure(s->crQueue[0], chroma) +
                            keyMeasure(s->cbQueue[0], chroma) + keyMeasure(s->alphaQueue[0], luma);
    // A key frame is valued at its summed keyMeasure times 3/2, in integer arithmetic.
    EXPECT_EQ(frameComplexity(*s, 0), keySum * 3 / 2) << "key frame";
    EXPECT_EQ(frameComplexity(*s, 1), changeMeasure(s->yQueue[1], s->yQueue[0], luma) +
                                          changeMeasure(s->crQueue[1], s->crQueue[0], chroma) +
                                          changeMeasure(s->cbQueue[1], s->cbQueue[0], chroma) +
                                          changeMeasure(s->alphaQueue[1], s->alphaQueue[0], luma))
        << "changed frame, measured against the one before";
    EXPECT_GT(frameComplexity(*s, 1), 0u);
    // Slot 2 repeats slot 1, so no byte moves and every changeMeasure is 0.
    EXPECT_EQ(frameComplexity(*s, 2), 0u) << "the same picture again";
    // Every plane of the flat picture holds one value, so each keyMeasure is 0, and 0 x 3/2 stays
    // 0.
    EXPECT_EQ(frameComplexity(*s, 3), 0u) << "a key frame of one colour";
}

// A pass measures only the frames whose measure it does not know: the new
// ones, and the first, whose reference is now the last frame compressed
// (pulled toward the reconstruction). What it keeps must be what measuring
// again gives.
TEST(FrameComplexity, KeptMeasuresEqualFreshOnesAfterEveryPass) {
    qel::test::ScratchDir dir;
    SessionArgs a;
    a.width = 40;
    a.height = 24;
    a.totalFrames = 16;
    a.previewFrames = 4;
    a.keyInterval = 5;
    DriverSession s(dir.path("kept.tav"), a);
    // Stopping one frame short of the declared count keeps the pass that would empty the queue
    // from running.
    for (uint32_t f = 0; f < a.totalFrames - 1; ++f) {
        // f / 2 gives each picture twice in a row, so some slots measure no change.
        s.putPicture(clipPicture(40, 24, f / 2), 400, 4000);
        // Until a pass has written a frame, there are no kept measures to compare.
        if (s->framesWritten == 0) continue;
        measureQueue(*s);
        for (uint32_t i = 0; i < s->queuedCount; ++i)
            EXPECT_EQ(s->queueComplexity[i], frameComplexity(*s, i))
                << "frame " << f << " slot " << i;
    }
}

// shareOfPass splits what is left after the audio by complexity over the pass total: 9000 x 100 /
// 300 = 3000, and 6000 x 100 / 300 = 2000. Audio beyond the available budget leaves 0.
TEST(FrameTarget, ShareOfThePassFloorAndPeak) {
    PassBudget budget;
    budget.available = 9000;
    budget.totalComplexity = 300;
    EXPECT_EQ(shareOfPass(budget, 0, 100, 4), 3000u) << "by complexity";
    EXPECT_EQ(shareOfPass(budget, 3000, 100, 4), 2000u) << "after the audio";
    EXPECT_EQ(shareOfPass(budget, 9001, 100, 4), 0u) << "audio takes it all";
    budget.totalComplexity = 0;
    // With no total complexity, the 8000 left is split evenly over the 4 frames.
    EXPECT_EQ(shareOfPass(budget, 1000, 0, 4), 2000u) << "nothing to measure: even shares";
    budget.available = -5;
    EXPECT_EQ(shareOfPass(budget, 0, 0, 4), 0u) << "overspent";

    // share, rate, peak, floor -> target
    EXPECT_EQ(frameTarget(0, 5000, 9000, 100), 500u) << "a tenth of the rate";
    EXPECT_EQ(frameTarget(0, 5000, 9000, 700), 700u) << "the estimate floor";
    EXPECT_EQ(frameTarget(4000, 5000, 9000, 700), 4000u) << "the share";
    EXPECT_EQ(frameTarget(4000, 5000, 3000, 700), 3000u) << "the peak";
    EXPECT_EQ(frameTarget(0, 5000, 300, 700), 300u) << "the peak beats the floor";
}

TEST(FrameTarget, FloorFromTheBlockTypeEstimatesOfTheCarriedPlanes) {
    TaviMakeSession s{};
    s.yWidth = 64;  // 4096 bytes: nY = 16 + 64
    s.yHeight = 64;
    s.cWidth = 32;  // 1024 bytes: nC = 4 + 16
    s.cHeight = 32;
    const uint32_t estimates[4] = {300, 200, 100, 1000};
    for (int p = 0; p < 4; p++) s.planeStats[p].estimate[0] = estimates[p];
    // The 300 x 20 term is Cr's 200 x 20 plus Cb's 100 x 20, and only estimate[0] of each plane
    // counts: 2 x 30000 >> 11 gives 29.
    EXPECT_EQ(estimateFloor(s), (2 * (300 * 80 + 300 * 20)) >> 11);
    s.videoFlags = TAVI_FLAG_GRAYSCALE | TAVI_FLAG_ALPHA;
    // Grayscale drops both chroma planes, and alpha adds its 80 blocks at 1000: 2 x 104000 >> 11
    // gives 101.
    EXPECT_EQ(estimateFloor(s), (2 * (300 * 80 + 1000 * 80)) >> 11);
}

}  // namespace
}  // namespace tavi::driver_test
