// qelmalloc/qelfree: aligned blocks, refused sizes, the out-of-memory report.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/messages.h"
#include "qelutil_utilities.h"

namespace {

namespace mb = qel::platform::mb;

TEST(Qelmalloc, BlocksAreAlignedTo32AndFreedWhole) {
    qel::platform::ScriptedMessageBoxes boxes;
    for (uint32_t size = 1; size <= 200; size += 7) {
        auto *block = static_cast<uint8_t *>(qelmalloc(size));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 32, 0u);
        EXPECT_GE(block[-1], 1);  // the distance back to the heap block
        EXPECT_LE(block[-1], 32);
        std::memset(block, 0xAB, size);  // all of it is ours (ASan checks)
        qelfree(block);                  // and the whole heap block goes back (LSan checks)
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(Qelmalloc, RefusedSizesGiveNullSilentlyAndExhaustionIsReported) {
    qel::platform::ScriptedMessageBoxes boxes;
    EXPECT_EQ(qelmalloc(0), nullptr);
    EXPECT_EQ(qelmalloc(0xFFFFFFFFu), nullptr);
    EXPECT_TRUE(boxes.shown().empty());
    qelfree(nullptr);

    // A size whose padded request doesn't fit is memory that can't be had.
    EXPECT_EQ(qelmalloc(0xFFFFFFF0u), nullptr);
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Error: ran out of memory!");
    EXPECT_EQ(shown[0].caption, "Memory Error");
    EXPECT_EQ(shown[0].flags & 0xF0, mb::IconError);
}

}  // namespace
