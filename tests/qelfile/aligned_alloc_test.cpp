/*
 * Checks that alignedAlloc returns null for zero, the all-ones size and sizes near the top of
 * uint32_t where alignment room would wrap, that alignedFree accepts null, and that 86 sizes from
 * 1 to 596 give 32-byte aligned, fully writable blocks whose preceding byte lies between 1 and 32.
 */
#include <gtest/gtest.h>

#include "qel_alloc.h"

namespace qel {
namespace {

TEST(AlignedAlloc, RefusesZeroAllOnesAndSizesThatWrap) {
    for (uint32_t size : {0u, 0xFFFFFFFFu, 0xFFFFFFE0u, 0xFFFFFFDFu + 1}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(alignedAlloc(size), nullptr);
    }
    alignedFree(nullptr);
}

TEST(AlignedAlloc, BlocksAre32ByteAlignedWithTheDistanceBeforeThem) {
    std::vector<void *> blocks;
    for (uint32_t size = 1; size < 600; size += 7) {
        auto *p = static_cast<uint8_t *>(alignedAlloc(size));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
        EXPECT_GE(p[-1], 1);
        EXPECT_LE(p[-1], 32);
        std::fill(p, p + size, 0xEE);  // the whole size is usable
        blocks.push_back(p);
    }
    for (void *p : blocks) alignedFree(p);
}

}  // namespace
}  // namespace qel
