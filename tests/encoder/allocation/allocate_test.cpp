// The greedy allocation: its order of steps, the budget it may spend and
// what it leaves in the records.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "records.h"
#include "video/allocation.h"

namespace allocation_test {
namespace {

using namespace tavi::video;

constexpr int32_t kByte = 2048;  // one byte of budget as rate

std::vector<int> allocated(std::vector<BlockRecord> records, uint32_t budget,
                           WorkerPool *workers = nullptr) {
    auto queue = queueFor(records.size());
    allocate(records.data(), static_cast<uint32_t>(records.size()), budget, queue.data(), workers);
    for (const BlockRecord &r : records) {
        if (r.count <= 0) continue;
        EXPECT_EQ(r.rate, r.rates[r.chosen]);
        EXPECT_EQ(r.error, r.errors[r.chosen]);
        EXPECT_EQ(r.param, r.params[r.chosen]);
    }
    return chosen(records);
}

TEST(Allocate, EqualSlopesAdvanceTheEarlierQueuedRecord) {
    const BlockRecord twoSteps = record({{0, 100}, {kByte, 90}, {2 * kByte, 80}});
    const std::vector<BlockRecord> records = {twoSteps, twoSteps};
    EXPECT_EQ(allocated(records, 0), (std::vector<int>{0, 0}));
    EXPECT_EQ(allocated(records, 1), (std::vector<int>{1, 0}));
    // Record 1's first step was queued before record 0's second.
    EXPECT_EQ(allocated(records, 2), (std::vector<int>{1, 1}));
    EXPECT_EQ(allocated(records, 3), (std::vector<int>{2, 1}));
    EXPECT_EQ(allocated(records, 9), (std::vector<int>{2, 2}));
}

TEST(Allocate, LargestSlopeFirstAndTheLastStepMayOvershoot) {
    const std::vector<BlockRecord> records = {
        record({{0, 100}, {kByte, 99}}),                   // slope 1/2048
        record({{0, 100}, {kByte, 50}, {40 * kByte, 0}}),  // 50/2048, then 50/(39*2048)
        record({{kByte, 80}, {3 * kByte, 20}}),            // 60/4096
    };
    // Budget 1 pays for record 2's cheapest only.
    EXPECT_EQ(allocated(records, 1), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(allocated(records, 2), (std::vector<int>{0, 1, 0}));
    // Record 2's step costs two bytes but one is left: it is taken.
    EXPECT_EQ(allocated(records, 3), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(allocated(records, 5), (std::vector<int>{0, 2, 1}));
}

TEST(Allocate, ABudgetBelowTheCheapestLeavesEveryRecordThere) {
    std::vector<BlockRecord> records = {record({{5 * kByte, 100}, {6 * kByte, 0}}),
                                        record({{3 * kByte, 10}, {9 * kByte, 1}}),
                                        record({{kByte, 7}}), BlockRecord{}};
    for (uint32_t budget : {0u, 8u})
        EXPECT_EQ(allocated(records, budget), (std::vector<int>{0, 0, 0, 0}));
    auto queue = queueFor(records.size());
    allocate(records.data(), 4, 0, queue.data());
    EXPECT_EQ(records[1].type, kIntra);
    EXPECT_EQ(records[1].param, 0);
    EXPECT_EQ(records[1].rate, 3 * kByte);
    EXPECT_EQ(records[1].error, 10);
    EXPECT_EQ(records[1].nextStep, 6 * kByte);
}

TEST(Allocate, HugeBudgetsSaturateTheRemainingRate) {
    // 1048577 bytes would be 2^31 + 2048 as rate; saturated at 2^31 - 1 it
    // does not pay for two cheapest candidates of 2^30 each.
    const BlockRecord big = record({{1 << 30, 10}, {(1 << 30) + 1, 0}});
    EXPECT_EQ(allocated({big, big}, 1048577), (std::vector<int>{0, 0}));
    EXPECT_EQ(allocated({big}, 1048577), (std::vector<int>{1}));
}

// The order as an ordered multimap keyed by the negated slope gives it.
std::vector<int> allocatedByMultimap(std::vector<BlockRecord> records, uint32_t budget) {
    int64_t remaining = int64_t{budget} * 2048;
    std::multimap<double, size_t> queue;
    const auto slope = [&](size_t i) {
        const BlockRecord &r = records[i];
        return -double(r.errors[r.chosen] - r.errors[r.chosen + 1]) /
               double(r.rates[r.chosen + 1] - r.rates[r.chosen]);
    };
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].chosen = 0;
        remaining -= records[i].rates[0];
        if (records[i].count > 1) queue.emplace(slope(i), i);
    }
    while (remaining > 0 && !queue.empty()) {
        const size_t i = queue.begin()->second;
        queue.erase(queue.begin());
        BlockRecord &r = records[i];
        remaining -= r.rates[r.chosen + 1] - r.rates[r.chosen];
        ++r.chosen;
        if (r.chosen + 1 < r.count) queue.emplace(slope(i), i);
    }
    return chosen(records);
}

// Also with the passes over the records in bands on threads, and with
// records that have no candidates.
TEST(Allocate, OrderIsThatOfTheSlopeMultimap) {
    std::mt19937 rng(3);
    WorkerPool two(2), three(3);
    for (int round = 0; round < 60; ++round) {
        std::vector<BlockRecord> records(round % 10 == 9 ? 9000 : 1 + rng() % 60);
        for (BlockRecord &r : records) {
            r.count = static_cast<int8_t>(rng() % 12 == 0 ? 0 : 1 + rng() % 8);
            int32_t rate = static_cast<int32_t>(rng() % 3000), error = 5000;
            for (int c = 0; c < r.count; ++c) {
                // Few distinct steps, so equal slopes are common.
                rate += 512 * static_cast<int32_t>(1 + rng() % 3);
                error -= 40 * static_cast<int32_t>(1 + rng() % 4);
                r.rates[c] = rate;
                r.errors[c] = error;
                r.params[c] = static_cast<uint16_t>(c);
            }
        }
        for (uint32_t budget : {0u, 3u, 20u, 100u, 1000u, 100000u}) {
            const std::vector<int> expected = allocatedByMultimap(records, budget);
            ASSERT_EQ(allocated(records, budget), expected) << round << " budget " << budget;
            ASSERT_EQ(allocated(records, budget, &two), expected) << round << " budget " << budget;
            ASSERT_EQ(allocated(records, budget, &three), expected)
                << round << " budget " << budget;
        }
    }
}

}  // namespace
}  // namespace allocation_test
