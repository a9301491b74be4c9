// A bundle's stored values: packing, reading back over page ends, and a full
// pool.
#include "video/value_chain.h"

#include <gtest/gtest.h>

#include <vector>

namespace video_test {
namespace {

using namespace tavi::video;

// 2048-byte pages hold 4096, 2048 or 1024 values; each way of reading runs
// over a page end at one width or another.
TEST(ValueChain, ReadsBackWhatWasPushedAcrossPages) {
    for (const unsigned width : {4u, 8u, 16u}) {
        SCOPED_TRACE(width);
        std::vector<uint8_t> scratch(1 << 16, 0xA5);  // must not show through a half byte
        ScratchPool pool(scratch.data(), scratch.size());
        ValueChain chain;
        chain.init(pool, width);
        std::vector<uint32_t> pushed;
        for (uint32_t i = 0; i < 5000; ++i) {
            // Ten equal values over the page end at 4096, then another.
            uint32_t value = (i * 2654435761u >> 7) & ((1u << width) - 1);
            if (i >= 4090 && i <= 4100) value = i < 4100 ? 5 : 6;
            ASSERT_TRUE(chain.push(value));
            pushed.push_back(value);
        }
        EXPECT_EQ(chain.size(), 5000u);

        ValueChain::Cursor c = chain.begin();
        std::vector<uint32_t> got;
        const auto keep = [&](uint32_t v) { got.push_back(v); };
        c.read(1021, keep);
        for (int i = 0; i < 4; ++i) got.push_back(c.next());  // to 1024
        c.read(1500, keep);                                   // to 2524
        c.skip(4090 - 2525);
        got.insert(got.end(), pushed.begin() + 2525, pushed.begin() + 4090);
        EXPECT_TRUE(c.nextAre(10, 5));
        EXPECT_FALSE(c.nextAre(11, 5));
        c.read(910, keep);  // from 4090, where nextAre left the cursor
        EXPECT_EQ(got, pushed);
        // Past the last value: zeros.
        c.read(3, [](uint32_t v) { EXPECT_EQ(v, 0u); });
        EXPECT_EQ(c.next(), 0u);
        EXPECT_TRUE(c.nextAre(5, 0));
    }
}

TEST(ValueChain, RefusesWhenThePoolHasNoRoomForAPage) {
    // Room for one page (its 16-byte head and 2048 bytes) and a bit more.
    std::vector<uint8_t> scratch(2048 + 16 + 100);
    ScratchPool pool(scratch.data(), scratch.size());
    ValueChain chain;
    chain.init(pool, 8);
    for (uint32_t i = 0; i < 2048; ++i) ASSERT_TRUE(chain.push(i & 255)) << i;
    EXPECT_FALSE(chain.push(7));
    EXPECT_EQ(chain.size(), 2048u);
    ValueChain::Cursor c = chain.begin();
    c.skip(2047);
    EXPECT_EQ(c.next(), 255u);
    EXPECT_EQ(c.next(), 0u);
}

}  // namespace
}  // namespace video_test
