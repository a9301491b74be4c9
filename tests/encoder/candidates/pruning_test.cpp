// The pruning rules: staircase, hull (with its error message) and thinning.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/messages.h"
#include "video/candidate_pruning.h"

namespace candidates_test {
namespace {

using namespace tavi::video;

std::vector<Candidate> points(std::initializer_list<std::pair<int32_t, int32_t>> rateError) {
    std::vector<Candidate> list;
    uint16_t param = 0;
    for (auto [rate, error] : rateError) list.push_back({rate, error, param++, kIntra});
    return list;
}

std::vector<uint16_t> params(const std::vector<Candidate> &list, int n) {
    std::vector<uint16_t> p;
    for (int i = 0; i < n; ++i) p.push_back(list[i].param);
    return p;
}

void expectStrictlyMonotone(const std::vector<Candidate> &list, int n) {
    for (int i = 1; i < n; ++i) {
        ASSERT_GT(list[i].rate, list[i - 1].rate) << i;
        ASSERT_LT(list[i].error, list[i - 1].error) << i;
    }
}

TEST(PruneHull, EqualSlopesTakeTheSmallerRateIncrease) {
    // From (0, 100) both (10, 90) and (20, 80) remove one error per rate.
    std::vector<Candidate> list = points({{20, 80}, {0, 100}, {10, 90}});
    const int n = pruneHull(list.data(), 3);
    EXPECT_EQ(params(list, n), (std::vector<uint16_t>{1, 2, 0}));
}

TEST(PruneHull, KeepsTheLowerConvexHullUpToTheSmallestError) {
    std::vector<Candidate> list =
        points({{50, 40}, {0, 100}, {10, 60}, {30, 50}, {40, 5}, {60, 10}, {5, 100}, {45, 0}});
    const int n = pruneHull(list.data(), static_cast<int>(list.size()));
    // (30, 50) lies above the line from (10, 60) to (40, 5); (5, 100) costs
    // more for the same error; (60, 10) and (50, 40) leave more error than
    // cheaper ones.
    EXPECT_EQ(params(list, n), (std::vector<uint16_t>{1, 2, 4, 7}));
}

TEST(PruneHull, RandomListsGiveAConvexMonotoneCurve) {
    std::mt19937 rng(5);
    for (int round = 0; round < 300; ++round) {
        std::vector<Candidate> input;
        const int size = 1 + static_cast<int>(rng() % 60);
        for (int i = 0; i < size; ++i)
            input.push_back({static_cast<int32_t>(rng() % 400), static_cast<int32_t>(rng() % 300),
                             static_cast<uint16_t>(i), kRun});
        std::vector<Candidate> list = input;
        const int n = pruneHull(list.data(), size);
        ASSERT_GE(n, 1);
        expectStrictlyMonotone(list, n);
        const auto cheapest = std::min_element(input.begin(), input.end(), [](auto &a, auto &b) {
            return a.rate < b.rate || (a.rate == b.rate && a.error < b.error);
        });
        EXPECT_EQ(list[0].rate, cheapest->rate);
        EXPECT_EQ(list[0].error, cheapest->error);
        const int32_t smallest = std::min_element(input.begin(), input.end(), [](auto &a, auto &b) {
                                     return a.error < b.error;
                                 })->error;
        EXPECT_EQ(list[n - 1].error, smallest);
        // No input point lies below the curve between its ends.
        for (const Candidate &c : input) {
            for (int i = 1; i < n; ++i) {
                const Candidate &a = list[i - 1], &b = list[i];
                if (c.rate < a.rate || c.rate > b.rate) continue;
                const double line =
                    a.error + double(b.error - a.error) * (c.rate - a.rate) / (b.rate - a.rate);
                EXPECT_GE(c.error, line - 1e-9) << round;
            }
        }
    }
}

TEST(PruneHull, InconsistentRatesShowBandwidthErrorAndKeepTheRemainder) {
    qel::platform::ScriptedMessageBoxes boxes;
    // A negative rate is the largest as unsigned, so the walk starts at
    // (10, 50) and removes the only candidate that reaches the smallest error.
    std::vector<Candidate> list = points({{-5, 0}, {10, 50}, {20, 60}});
    EXPECT_EQ(pruneHull(list.data(), 3), 1);
    EXPECT_EQ(list[0].param, 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Bandwidth error!");
    EXPECT_EQ(boxes.shown()[0].caption, "Tavi Error");

    std::vector<Candidate> fine = points({{0, 9}, {4, 0}});
    EXPECT_EQ(pruneHull(fine.data(), 2), 2);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST(PruneStaircase, EachStepIsTheCheapestThatImproves) {
    std::vector<Candidate> list =
        points({{30, 20}, {10, 50}, {10, 40}, {20, 45}, {25, 20}, {40, 0}, {50, 0}, {35, 30}});
    const int n = pruneStaircase(list.data(), static_cast<int>(list.size()));
    // (10, 40) beats (10, 50) on the same rate; (20, 45) leaves more error;
    // (25, 20) is the cheapest below 40 (not (30, 20), the same error at a
    // higher rate); the walk ends at the first error of 0.
    EXPECT_EQ(params(list, n), (std::vector<uint16_t>{2, 4, 5}));

    std::vector<Candidate> bumpy = points({{0, 100}, {10, 99}, {20, 10}, {30, 9}});
    const int m = pruneStaircase(bumpy.data(), 4);
    EXPECT_EQ(params(bumpy, m), (std::vector<uint16_t>{0, 1, 2, 3}));
    EXPECT_EQ(pruneHull(bumpy.data(), 4), 3);  // the hull drops (10, 99)
}

// Lists drawn from small grids, so that equal candidates, equal slopes and
// points on one line are common, from wide ranges, and with negative or
// huge rates that the exact comparison leaves to the defining walk.
std::vector<Candidate> randomList(std::mt19937 &rng, int round) {
    const int size = 1 + static_cast<int>(rng() % (round % 3 == 0 ? 200 : 40));
    const int32_t rates = round % 4 == 0   ? 8
                          : round % 4 == 1 ? 60
                          : round % 4 == 2 ? 5000
                                           : 1 << 30;
    const int32_t errors = round % 5 == 0 ? 6 : round % 5 == 1 ? 40 : 1 << 20;
    std::vector<Candidate> list;
    for (int i = 0; i < size; ++i) {
        int32_t rate = static_cast<int32_t>(rng() % rates);
        if (round % 7 == 0 && rng() % 9 == 0) rate = -rate - 1;
        list.push_back({rate, static_cast<int32_t>(rng() % errors), static_cast<uint16_t>(i),
                        static_cast<uint8_t>(rng() % 10)});
    }
    // Repeats of earlier candidates under other parameters.
    for (int i = 0; i < size / 4; ++i) {
        Candidate twin = list[rng() % list.size()];
        twin.param = static_cast<uint16_t>(1000 + i);
        list.insert(list.begin() + static_cast<long>(rng() % (list.size() + 1)), twin);
    }
    return list;
}

bool sameCandidates(const std::vector<Candidate> &a, const std::vector<Candidate> &b, int n) {
    for (int i = 0; i < n; ++i)
        if (a[i].rate != b[i].rate || a[i].error != b[i].error || a[i].param != b[i].param ||
            a[i].type != b[i].type)
            return false;
    return true;
}

TEST(Pruning, FastWalksEqualTheDefiningWalks) {
    std::mt19937 rng(11);
    for (int round = 0; round < 20000; ++round) {
        const std::vector<Candidate> input = randomList(rng, round);
        const int size = static_cast<int>(input.size());

        std::vector<Candidate> fast = input, walked = input;
        const int n = pruneStaircase(fast.data(), size);
        ASSERT_EQ(n, pruneStaircaseWalk(walked.data(), size)) << "staircase, round " << round;
        ASSERT_TRUE(sameCandidates(fast, walked, n)) << "staircase, round " << round;

        fast = walked = input;
        uint32_t fastErrors = 0, walkedErrors = 0;
        const int m = pruneHull(fast.data(), size, fastErrors);
        ASSERT_EQ(m, pruneHullWalk(walked.data(), size, walkedErrors)) << "hull, round " << round;
        ASSERT_EQ(fastErrors, walkedErrors) << "hull, round " << round;
        ASSERT_TRUE(sameCandidates(fast, walked, m)) << "hull, round " << round;
    }
}

TEST(Thin, KeepsTheCheapestAndTheMostAccurateEvenlySpread) {
    std::vector<Candidate> list;
    for (int i = 0; i < 40; ++i)
        list.push_back({i * 10, 400 - i * 10, static_cast<uint16_t>(i), kRun});
    const int n = thin(list.data(), 40, 32);
    ASSERT_EQ(n, 32);
    EXPECT_EQ(list[0].param, 0);
    EXPECT_EQ(list[31].param, 39);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(list[i].param, i * 39 / 31) << i;

    std::vector<Candidate> shortList = points({{0, 5}, {1, 0}});
    EXPECT_EQ(thin(shortList.data(), 2, 31), 2);
}

}  // namespace
}  // namespace candidates_test
