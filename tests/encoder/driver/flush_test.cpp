// TaviMakeFlush from a second thread while the library encodes: after every
// successful flush the file on disk is valid and never counts fewer frames
// than before.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "container/layout_reader.h"
#include "driver_fixture.h"
#include "support/scratch_dir.h"

namespace tavi::driver_test {
namespace {

TEST(FlushWhileEncoding, TheFileOnDiskIsValidAfterEveryFlush) {
    qel::test::ScratchDir dir;
    SessionArgs a;
    a.totalFrames = 40;
    a.previewFrames = 4;
    a.tracks = {toneTrack(1, 8000, 1)};
    const std::string out = dir.path("flush.tav");
    DriverSession s(out, a);
    // The first pass flushes on this thread; the second thread starts after it.
    for (int f = 0; f < 5; f++) s.put(600, 2000);
    ASSERT_EQ(s->framesWritten, 2u);

    std::atomic<bool> stop{false};
    std::atomic<uint32_t> flushes{0};
    TaviMakeSession *session = &*s;
    std::thread flusher([&] {
        uint32_t seen = 0;
        while (!stop.load()) {
            if (TaviMakeFlush(session) != 1) continue;
            container::Layout layout;
            const container::LayoutError error =
                container::readLayoutFile((out + ".tmp").c_str(), layout);
            EXPECT_EQ(error, container::LayoutError::None) << container::describe(error);
            EXPECT_GE(layout.header.framesPresent, seen);
            seen = layout.header.framesPresent;
            flushes++;
            if (::testing::Test::HasFailure()) return;
        }
    });
    for (int f = 5; f < 40; f++) s.put(600, 2000);
    stop = true;
    flusher.join();
    EXPECT_GT(flushes.load(), 0u);
    EXPECT_GT(s.close(), 0u);
    expectFileAgreesWithEncoder(out, s.reconstructions);
}

}  // namespace
}  // namespace tavi::driver_test
