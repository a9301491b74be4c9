// What the two allocation runs guarantee about the estimated rate of a
// frame built from real candidate lists, over budgets from 0 to far above
// need.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/video_planes.h"
#include "tavimake.h"
#include "video/allocation.h"
#include "video/block_candidates.h"
#include "video/high_plane_candidates.h"
#include "video/high_plane_merge.h"
#include "video/motion_search.h"

namespace allocation_test {
namespace {

using namespace tavi::video;

// Y 56x40 (odd numbers of block columns and rows), Cr and Cb 32x24.
struct CandidateFrame {
    FrameLayout layout = frameLayout(56, 40, 32, 24, 0);
    std::vector<BlockRecord> low, high;

    explicit CandidateFrame(bool key) : low(layout.lowTotal), high(layout.highTotal) {
        std::mt19937 rng(key ? 21 : 22);
        TaviPlaneStats stats{};
        const uint32_t estimates[8] = {435, 330, 1500, 12000, 1900, 2100, 1500, 700};
        std::copy(estimates, estimates + 8, stats.estimate);
        for (int i = 0; i < layout.count; ++i) {
            const PlaneLayout &p = layout.planes[i];
            const auto source = qel::test::variedPicture(rng, p.width, p.height);
            const auto reference = qel::test::relatedReference(rng, source, p.width, p.height);
            BlockRecord *planeLow = low.data() + p.lowOffset;
            if (!key) motionSearch(planeLow, source.data(), reference.data(), p.width, p.height);
            buildCandidates8(planeLow, source.data(), reference.data(), p.width, p.height, key,
                             stats);
            buildCandidates16(high.data() + p.highOffset, source.data(), reference.data(), p.width,
                              p.height, key, stats);
        }
    }
};

int64_t largestStep(const std::vector<BlockRecord> &records) {
    int64_t largest = 0;
    for (const BlockRecord &r : records)
        for (int c = 1; c < r.count; ++c)
            largest = std::max<int64_t>(largest, r.rates[c] - r.rates[c - 1]);
    return largest;
}

int64_t chosenRate(const std::vector<BlockRecord> &records) {
    int64_t sum = 0;
    for (const BlockRecord &r : records) sum += r.rate;
    return sum;
}

int64_t chosenError(const std::vector<BlockRecord> &records) {
    int64_t sum = 0;
    for (const BlockRecord &r : records) sum += r.error;
    return sum;
}

// The rate of the frame as finally coded: the areas' choices (scaled, or
// their four blocks) and the blocks no area covers.
int64_t frameRate(const CandidateFrame &f, const std::vector<BlockRecord> &low,
                  const std::vector<BlockRecord> &high) {
    int64_t sum = chosenRate(high);
    for (int i = 0; i < f.layout.count; ++i) {
        const PlaneLayout &p = f.layout.planes[i];
        for (uint32_t b = 0; b < p.lowCount; ++b) {
            const uint32_t bx = b % p.columns(), by = b / p.columns();
            if (bx >= p.columns() / 2 * 2 || by >= p.rows() / 2 * 2)
                sum += low[p.lowOffset + b].rate;
        }
    }
    return sum;
}

TEST(AllocationBudget, EstimatedRateStaysWithinTheBudgetAndOneStep) {
    for (bool key : {true, false}) {
        const CandidateFrame frame(key);
        int64_t cheapestLow = 0;
        int64_t previousError = INT64_MAX;
        for (uint32_t budget : {0u, 10u, 100u, 300u, 1000u, 2000u, 4000u, 8000u, 100000u}) {
            std::vector<BlockRecord> low = frame.low, high = frame.high;
            std::vector<StepEntry> queue(low.size());
            allocate(low.data(), frame.layout.lowTotal, budget, queue.data());
            const int64_t lowRate = chosenRate(low), lowError = chosenError(low);
            if (budget == 0) cheapestLow = lowRate;
            // The first run: at most one step beyond the budget, and a larger
            // budget never leaves more error.
            EXPECT_LE(lowRate,
                      std::max(cheapestLow, int64_t{budget} * 2048 + largestStep(frame.low)))
                << key << " " << budget;
            EXPECT_LE(lowError, previousError) << key << " " << budget;
            previousError = lowError;

            mergeHighPlanes(frame.layout, low.data(), high.data(), budget, queue.data());
            // The second run's budget drops the uncovered blocks' rate rounded
            // down to bytes (under one byte more) and may overshoot by a step.
            // When it takes no step, the frame costs no more than the first
            // run chose: each area's cheapest candidate costs at most its
            // four blocks.
            const int64_t bound =
                std::max({cheapestLow, int64_t{budget} * 2048 + largestStep(frame.low),
                          int64_t{budget} * 2048 + 2047 + largestStep(high)});
            EXPECT_LE(frameRate(frame, low, high), bound) << key << " " << budget;
        }
        // Far above need every list ends at its most accurate candidate.
        EXPECT_EQ(previousError, 0) << key;
    }
}

// Areas whose four blocks each have one exact candidate and together cost
// less than any scaled coding get no list of their own; the merge must leave
// every record exactly as it does with the areas' full lists. Still areas of
// a non-key frame are such; flat areas of a key frame (a fill per block,
// dearer than a scaled fill) are not.
TEST(AllocationBudget, AreasPassedOverMergeAsWithTheirLists) {
    for (bool key : {false, true}) {
        const FrameLayout layout = frameLayout(64, 48, 32, 24, 0);
        TaviPlaneStats stats{};
        const uint32_t estimates[8] = {435, 330, 1500, 12000, 1900, 2100, 1500, 700};
        std::copy(estimates, estimates + 8, stats.estimate);
        std::mt19937 rng(23);
        std::vector<BlockRecord> low(layout.lowTotal), full(layout.highTotal),
            passed(layout.highTotal);
        int passedOver = 0;
        for (int i = 0; i < layout.count; ++i) {
            const PlaneLayout &p = layout.planes[i];
            auto source = qel::test::variedPicture(rng, p.width, p.height);
            auto reference = qel::test::relatedReference(rng, source, p.width, p.height);
            // Every other area still (non-key) or flat (key).
            for (uint32_t y = 0; y < p.height / 16 * 16; ++y)
                for (uint32_t x = 0; x < p.width / 16 * 16; ++x)
                    if ((x / 16 + y / 16) % 2 == 0) {
                        if (key) source[y * p.width + x] = 77;
                        reference[y * p.width + x] = source[y * p.width + x];
                    }
            const uint8_t *ref = key ? nullptr : reference.data();
            BlockRecord *planeLow = low.data() + p.lowOffset;
            if (!key) motionSearch(planeLow, source.data(), ref, p.width, p.height);
            buildCandidates8(planeLow, source.data(), ref, p.width, p.height, key, stats);
            for (uint32_t ay = 0; ay < p.height / 16; ++ay) {
                buildCandidateRow16(full.data() + p.highOffset, source.data(), ref, p.width, key,
                                    stats, ay);
                buildCandidateRow16(passed.data() + p.highOffset, source.data(), ref, p.width, key,
                                    stats, ay, planeLow);
            }
            for (uint32_t a = 0; a < p.highCount; ++a)
                passedOver +=
                    passed[p.highOffset + a].count == 0 && full[p.highOffset + a].count > 0;
        }
        if (!key) {
            ASSERT_GT(passedOver, 4);
        }

        for (uint32_t budget : {0u, 300u, 2000u, 100000u}) {
            std::vector<BlockRecord> lowFull = low, lowPassed = low, highFull = full,
                                     highPassed = passed;
            std::vector<StepEntry> queue(low.size());
            allocate(lowFull.data(), layout.lowTotal, budget, queue.data());
            mergeHighPlanes(layout, lowFull.data(), highFull.data(), budget, queue.data());
            allocate(lowPassed.data(), layout.lowTotal, budget, queue.data());
            mergeHighPlanes(layout, lowPassed.data(), highPassed.data(), budget, queue.data());
            const auto same = [](const BlockRecord &a, const BlockRecord &b) {
                if (a.count != b.count || a.chosen != b.chosen || a.type != b.type ||
                    a.param != b.param || a.rate != b.rate || a.error != b.error)
                    return false;
                for (int c = 0; c < a.count; ++c)
                    if (a.types[c] != b.types[c] || a.params[c] != b.params[c] ||
                        a.rates[c] != b.rates[c] || a.errors[c] != b.errors[c])
                        return false;
                return true;
            };
            for (size_t i = 0; i < lowFull.size(); ++i)
                ASSERT_TRUE(same(lowFull[i], lowPassed[i]))
                    << key << " block " << i << ", budget " << budget;
            for (size_t i = 0; i < highFull.size(); ++i)
                ASSERT_TRUE(same(highFull[i], highPassed[i]))
                    << key << " area " << i << ", budget " << budget;
        }
    }
}

}  // namespace
}  // namespace allocation_test
