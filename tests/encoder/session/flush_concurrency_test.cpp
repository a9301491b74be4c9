// TaviMakeFlush from a second thread while the first one appends frames: the
// file on disk is valid after every successful flush.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "session_test_util.h"

namespace tavi::test {
namespace {

using qel::test::ScratchDir;

TEST(FlushConcurrency, FileOnDiskIsValidAfterEveryFlushWhileFramesAreWritten) {
    ScratchDir dir;
    CallbackLog log;
    SessionArgs args;
    args.totalFrames = 400;
    args.tracks = {track(3, 22050, 16, 2)};
    const std::string out = dir.path("flush.tav");
    TaviMakeSession *s = openSession(out, args);
    ASSERT_NE(s, nullptr);

    std::atomic<bool> stop{false};
    std::atomic<uint32_t> flushes{0};
    std::atomic<uint32_t> lastSeen{0};
    std::thread flusher([&] {
        uint32_t previousFrames = 0;
        while (!stop.load()) {
            if (TaviMakeFlush(s) != 1) continue;
            const container::Layout layout = checkFile(out + ".tmp");
            // The header never runs ahead of the frames, and never goes back.
            EXPECT_GE(layout.header.framesPresent, previousFrames);
            EXPECT_LE(uint64_t{layout.header.sizeMinus8} + 8, layout.fileSize);
            previousFrames = layout.header.framesPresent;
            lastSeen = previousFrames;
            flushes++;
            if (::testing::Test::HasFailure()) return;
        }
    });
    // 300 records of 4 to 4000 bytes: more than the 128 KiB write buffer holds.
    for (uint32_t f = 0; f < 300 && !::testing::Test::HasFailure(); f++) {
        appendFrame(*s, 4 * (1 + (f * 37) % 1000), f % 30 == 0);
        if (f % 50 == 49) {  // let the flusher see a few frame counts
            const uint32_t target = f + 1;
            for (int i = 0; i < 2000 && lastSeen.load() < target; i++)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    stop = true;
    flusher.join();
    EXPECT_GT(flushes.load(), 5u);
    EXPECT_GT(TaviMakeClose(s, 0), 0u);
    const container::Layout layout = checkFile(out);
    EXPECT_EQ(layout.header.framesPresent, 300u);
    EXPECT_EQ(layout.header.sizeMinus8 + 8, layout.fileSize);
    EXPECT_EQ(layout.index[301], 0u);
}

}  // namespace
}  // namespace tavi::test
