// The worker pool hands every index of a job to exactly one call, job after
// job of any size, however the threads meet the jobs (busy, spinning or
// asleep between them), and stops cleanly.
#include "video/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace threads_test {
namespace {

using tavi::video::WorkerPool;

TEST(WorkerPool, EveryIndexOnceInJobAfterJob) {
    std::mt19937 rng(9);
    for (uint32_t threads : {2u, 3u, 5u}) {
        WorkerPool pool(threads);
        std::vector<std::atomic<int>> calls(300);
        for (int job = 0; job < 3000; ++job) {
            const uint32_t count = job % 50 == 0 ? 300 : rng() % 12;
            for (uint32_t i = 0; i < count; ++i) calls[i] = 0;
            pool.run(count, [&](uint32_t i) {
                if (job % 7 == 0) std::this_thread::yield();
                calls[i].fetch_add(1);
            });
            for (uint32_t i = 0; i < count; ++i) ASSERT_EQ(calls[i].load(), 1) << job << " " << i;
            // Now and then the threads go to sleep before the next job.
            if (job % 500 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

TEST(WorkerPool, StopsWhetherIdleOrJustUsed) {
    for (int round = 0; round < 20; ++round) {
        WorkerPool pool(3);
        if (round % 2 == 0) {
            std::atomic<int> sum{0};
            pool.run(10, [&](uint32_t i) { sum += static_cast<int>(i); });
            EXPECT_EQ(sum.load(), 45);
        }
    }
}

}  // namespace
}  // namespace threads_test
