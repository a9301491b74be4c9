// Choice of a bundle's tree and order, and its header.
#include "video/tree_choice.h"

#include <gtest/gtest.h>

#include <random>

#include "bits.h"

namespace video_test {
namespace {

using namespace tavi::video;

TEST(TreeChoice, AllCountsZeroTakesTreeZero) {
    const uint32_t freq[16] = {};
    const TreeChoice choice = chooseTree(freq);
    EXPECT_EQ(choice.tree, 0);
    EXPECT_EQ(choice.cost, 0u);
    Recorder r;
    writeTreeHeader(r.writer(), choice);
    EXPECT_EQ(r.since(0), "0000");
    const PrefixCode c = prefixCodeFor(choice);
    for (unsigned s = 0; s < 16; ++s) EXPECT_EQ(code(c, s), field(s, 4));
}

TEST(TreeChoice, DominantSymbolGetsTheOneBitCode) {
    uint32_t freq[16];
    for (uint32_t &f : freq) f = 1;
    freq[9] = 1000;
    const PrefixCode c = prefixCodeFor(chooseTree(freq));
    EXPECT_EQ(c.length[9], 1);
    for (unsigned s = 0; s < 16; ++s) EXPECT_GE(c.length[s], c.length[9]);
}

// The cost is the header after the tree number and flag plus the coded
// bits; no tree is dearer than tree 0 with its plain 4-bit codes.
TEST(TreeChoice, CostIsHeaderAndCodedBits) {
    std::mt19937 rng(31);
    for (int round = 0; round < 300; ++round) {
        uint32_t freq[16];
        uint64_t total = 0;
        const int shape = round % 3;
        for (int s = 0; s < 16; ++s) {
            freq[s] = shape == 0   ? static_cast<uint32_t>(rng() % 50)
                      : shape == 1 ? static_cast<uint32_t>(rng() % 4 == 0 ? rng() % 2000 : 0)
                                   : static_cast<uint32_t>(1000 >> (rng() % 11));
            total += freq[s];
        }
        const TreeChoice choice = chooseTree(freq);
        const PrefixCode c = prefixCodeFor(choice);
        uint64_t coded = 0;
        for (int s = 0; s < 16; ++s) coded += uint64_t{c.length[s]} * freq[s];
        Recorder r;
        writeTreeHeader(r.writer(), choice);
        const uint64_t header = choice.tree == 0 ? 0 : r.bitCount() - 5;
        EXPECT_EQ(choice.cost, header + coded) << round;
        EXPECT_LE(choice.cost, 4 * total) << round;
    }
}

}  // namespace
}  // namespace video_test
