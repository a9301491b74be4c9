// Run blocks, pattern blocks and the shrinking of scaled blocks.
#include <gtest/gtest.h>

#include <numeric>

#include "video/pattern_block.h"
#include "video/run_block.h"
#include "video/scaled_block.h"

namespace video_test {
namespace {

using namespace tavi::video;

TEST(RunBlock, EqualValuesAreFourRepeatRuns) {
    uint8_t v[64];
    std::fill(v, v + 64, 77);
    const RunCut cut = cutRuns(v);
    ASSERT_EQ(cut.count, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cut.length[i], 16);
        EXPECT_TRUE(cut.repeat[i]);
    }
    EXPECT_FALSE(cut.extraColour);
    EXPECT_EQ(cut.colours, 4);
}

// Distinct values everywhere except where a case asks for a repeat.
struct Sequence {
    uint8_t v[64];
    Sequence() { std::iota(v, v + 64, 0); }
};

TEST(RunBlock, LiteralRunsAtTheEnd) {
    // Literals of 16 from 0, 16, 32, 48 end exactly at 63: no extra colour.
    EXPECT_FALSE(cutRuns(Sequence().v).extraColour);

    // A repeat over 45..46, then a literal of 16 from 47 ending at 62: v[63]
    // goes as the extra colour.
    Sequence s;
    s.v[46] = s.v[45];
    RunCut cut = cutRuns(s.v);
    ASSERT_GE(cut.count, 2);
    EXPECT_EQ(cut.length[cut.count - 1], 16);
    EXPECT_FALSE(cut.repeat[cut.count - 1]);
    EXPECT_TRUE(cut.extraColour);

    // A literal that starts at 62 takes 63 into itself.
    Sequence t;
    for (int i = 46; i <= 61; ++i) t.v[i] = 200;  // a repeat of 16 from 46 ends at 61
    cut = cutRuns(t.v);
    EXPECT_EQ(cut.length[cut.count - 1], 2);
    EXPECT_FALSE(cut.repeat[cut.count - 1]);
    EXPECT_FALSE(cut.extraColour);

    // A repeat that ends at 62 leaves 63 to the extra colour.
    Sequence u;
    for (int i = 47; i <= 62; ++i) u.v[i] = 200;
    cut = cutRuns(u.v);
    EXPECT_TRUE(cut.repeat[cut.count - 1]);
    EXPECT_TRUE(cut.extraColour);
}

TEST(RunBlock, LiteralStopsBeforeARepeat) {
    Sequence s;
    s.v[5] = s.v[4];  // 0..3 literal, then 4..5 repeat
    const RunCut cut = cutRuns(s.v);
    EXPECT_EQ(cut.length[0], 4);
    EXPECT_FALSE(cut.repeat[0]);
    EXPECT_EQ(cut.length[1], 2);
    EXPECT_TRUE(cut.repeat[1]);
}

TEST(RunBlock, FlatteningTakesSegmentMedians) {
    uint8_t v[64], out[64];
    std::fill(v, v + 64, 50);
    v[0] = 10;
    v[1] = 13;  // segment 0..1 (10, 13) is stopped by 50: median floor(23 / 2)
    EXPECT_EQ(flattenRuns(v, 3, out), 40u);
    EXPECT_EQ(out[0], 11);
    EXPECT_EQ(out[1], 11);
    for (int i = 2; i < 64; ++i) EXPECT_EQ(out[i], 50);  // segments of 16 at most, no stop

    std::iota(v, v + 64, 0);
    EXPECT_EQ(flattenRuns(v, 255, out), 256u);  // nothing stopped by the tolerance
    EXPECT_EQ(out[0], 7);                       // median of 0..15: floor((7 + 8) / 2)
    EXPECT_EQ(out[16], 23);
    EXPECT_EQ(flattenRuns(v, 0, out), 1u);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(out[i], v[i]);
}

TEST(PatternBlock, ExactlyHalfFirstColourKeepsTheRows) {
    uint8_t block[64], recon[64];
    for (int i = 0; i < 64; ++i) block[i] = i < 32 ? 20 : 220;
    PatternCoding c = codePattern(block, 8, 20 | 220 << 8, recon, 8);
    EXPECT_EQ(c.colours[0], 20);
    EXPECT_EQ(c.colours[1], 220);
    EXPECT_EQ(c.rows[0], 0x00);
    EXPECT_EQ(c.rows[7], 0xFF);

    block[31] = 220;  // 31 pixels of the first colour: rows inverted, colours swapped
    c = codePattern(block, 8, 20 | 220 << 8, recon, 8);
    EXPECT_EQ(c.colours[0], 220);
    EXPECT_EQ(c.colours[1], 20);
    EXPECT_EQ(c.rows[0], 0xFF);
    EXPECT_EQ(c.rows[3], 0x7F);
    EXPECT_EQ(recon[31], 220);
}

TEST(PatternBlock, EqualDistanceTakesTheSecondColour) {
    uint8_t block[64], recon[64];
    std::fill(block, block + 64, 100);
    codePattern(block, 8, 90 | 110 << 8, recon, 8);
    EXPECT_EQ(recon[0], 110);
}

TEST(ScaledBlock, ShrinkTakesTheMeanOfTheTwoMiddleValues) {
    uint8_t area[256], small[64], back[256];
    for (int i = 0; i < 256; ++i) area[i] = static_cast<uint8_t>(i);
    area[0] = 0;
    area[1] = 250;
    area[16] = 10;
    area[17] = 21;  // middle values 10 and 21
    shrinkArea(area, 16, small);
    EXPECT_EQ(small[0], 15);
    enlargeBlock(small, back, 16);
    EXPECT_EQ(back[0], 15);
    EXPECT_EQ(back[17], 15);
    EXPECT_EQ(back[255], small[63]);
}

}  // namespace
}  // namespace video_test
