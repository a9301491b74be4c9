// What a tree writes and reports: the exact bit layout of small trees, the
// size figures, the order among equal weights, and the limits on depth.
#include <gtest/gtest.h>

#include <numeric>

#include "huffman/buildable_counts.h"
#include "huffman_fixture.h"
#include "qelutil_huffman.h"

namespace {

using qel::test::BitCapture;
using qel::test::bitsOf;
using qel::test::openTree;
using qel::test::padded;
using qel::test::Tree;

TEST(HuffmanTreeLayout, NeverCountedTreeIsOneZeroBit) {
    BitCapture out;
    Tree tree = openTree(true, out.file());
    EXPECT_EQ(HuffStartEncode(tree.get()), 12);
    EXPECT_EQ(out.bits(), padded("0"));
}

TEST(HuffmanTreeLayout, OneLeafTreeCodesItsValueWithNoBits) {
    BitCapture out;
    Tree tree = openTree(true, out.file());
    for (int i = 0; i < 5; ++i) HuffAddStat(tree.get(), 65);
    EXPECT_EQ(HuffStartEncode(tree.get()), 20);
    for (int i = 0; i < 5; ++i) HuffEncode(tree.get(), 65);
    EXPECT_EQ(tree->lengths[65], 0);
    EXPECT_EQ(tree->inputBytes, 5u);
    EXPECT_EQ(tree->outputBits, 0u);
    EXPECT_EQ(out.bits(), padded("1"
                                 "0" +
                                 bitsOf(65, 8) + "0"));
}

TEST(HuffmanTreeLayout, TwoLightLeavesAndOneHeavyGiveThePreorderAndCodes) {
    BitCapture out;
    Tree tree = openTree(true, out.file());
    for (uint32_t v : {'A', 'B', 'C', 'C'}) HuffAddStat(tree.get(), v);
    EXPECT_EQ(HuffStartEncode(tree.get()), 8 * 2 + 16);
    EXPECT_EQ(tree->lengths['C'], 1);
    EXPECT_EQ(tree->lengths['A'], 2);
    EXPECT_EQ(tree->lengths['B'], 2);
    // Among the equal weights of A and B, the insertion of C moves A to the
    // end of the list, so A is the lightest entry and becomes a 1-child.
    EXPECT_EQ(tree->codes['C'], 0u);
    EXPECT_EQ(tree->codes['B'], 1u);  // 1 then 0, first bit in bit 0
    EXPECT_EQ(tree->codes['A'], 3u);
    for (uint32_t v : {'A', 'C', 'B'}) HuffEncode(tree.get(), v);
    EXPECT_EQ(tree->outputBits, 5u);
    const std::string description =
        "1"
        "1"
        "0" +
        bitsOf('C', 8) +
        "1"
        "0" +
        bitsOf('B', 8) + "0" + bitsOf('A', 8) + "0";
    EXPECT_EQ(out.bits(), padded(description + "11"
                                               "0"
                                               "10"));
}

TEST(HuffmanTreeLayout, EqualWeightsFollowTheInsertionShortcut) {
    // Four leaves of weight 1. Node a = (2, 3) weighs 2: the shortcut moves
    // leaf 0 to the end, giving [a, 1, 0]; node b = (1, 0) follows a, and the
    // root takes a as its 0-child.
    BitCapture out;
    Tree tree = openTree(true, out.file());
    for (uint32_t v : {0, 1, 2, 3}) HuffAddStat(tree.get(), v);
    EXPECT_EQ(HuffStartEncode(tree.get()), 8 * 3 + 16);
    for (uint32_t v : {0, 1, 2, 3}) EXPECT_EQ(tree->lengths[v], 2) << v;
    EXPECT_EQ(tree->codes[2], 0u);
    EXPECT_EQ(tree->codes[3], 2u);
    EXPECT_EQ(tree->codes[1], 1u);
    EXPECT_EQ(tree->codes[0], 3u);
}

TEST(HuffmanTreeLayout, ReusedTreeWritesWhatAFreshTreeWrites) {
    BitCapture reused, fresh;
    Tree first = openTree(true, reused.file());
    for (uint32_t v : {1, 2, 3, 3, 3, 9}) HuffAddStat(first.get(), v);
    ASSERT_GE(HuffStartEncode(first.get()), 0);
    for (uint32_t v : {1, 2, 3, 3, 3, 9}) HuffEncode(first.get(), v);
    QELFileByteAlign(reused.file());
    const uint32_t firstBlockBytes = QELFileGetPos(reused.file());
    HuffInitStats(first.get());

    Tree second = openTree(true, fresh.file());
    for (HuffTree *tree : {first.get(), second.get()}) {
        for (uint32_t v : {7, 7, 8}) HuffAddStat(tree, v);
        ASSERT_EQ(HuffStartEncode(tree), 24);
        for (uint32_t v : {7, 8, 7}) HuffEncode(tree, v);
    }
    const std::vector<uint8_t> &all = reused.bytes();
    ASSERT_GT(all.size(), firstBlockBytes);
    EXPECT_EQ(std::vector<uint8_t>(all.begin() + firstBlockBytes, all.end()), fresh.bytes());
}

TEST(HuffmanTreeLayout, ValuesAboveAByteAreIgnoredByAnEightBitTree) {
    BitCapture out;
    Tree tree = openTree(true, out.file());
    HuffAddStat(tree.get(), 256);
    HuffAddStat(tree.get(), 0xFFFFFFFF);
    EXPECT_EQ(tree->hasStats, 0);
    EXPECT_EQ(HuffStartEncode(tree.get()), 12);
    HuffEncode(tree.get(), 1000);
    EXPECT_EQ(tree->inputBytes, 0u);
}

// Counts of the Fibonacci numbers give the deepest tree for their total.
void countFibonacci(HuffTree *tree, uint32_t symbols) {
    uint32_t a = 1, b = 1;
    for (uint32_t symbol = 0; symbol < symbols; ++symbol) {
        tree->codes[symbol] = a;
        const uint32_t next = a + b;
        a = b;
        b = next;
    }
    tree->hasStats = 1;
}

TEST(HuffmanTreeLayout, ThirtyBitCodesBuildAndDeeperTreesFail) {
    struct Case {
        uint32_t symbols;
        int32_t result;
        uint8_t tooDeep;
    };
    for (const Case c : {Case{31, 8 * 30 + 16, 0}, Case{32, -1, 1}}) {
        BitCapture out;
        Tree tree = openTree(true, out.file());
        countFibonacci(tree.get(), c.symbols);
        EXPECT_EQ(HuffStartEncode(tree.get()), c.result) << c.symbols;
        EXPECT_EQ(tree->tooDeep, c.tooDeep) << c.symbols;
        if (c.result > 0) {
            EXPECT_EQ(tree->lengths[0], 30);
        }
    }
}

TEST(HuffmanTreeLayout, CountsTooUnevenForAThirtyBitCodeAreFlattenedUntilTheyFit) {
    BitCapture out;
    Tree tree = openTree(true, out.file());
    countFibonacci(tree.get(), 40);
    qel::huffman::makeCountsBuildable(*tree);
    ASSERT_GT(HuffStartEncode(tree.get()), 0);
    for (uint32_t symbol = 0; symbol < 40; ++symbol) {
        EXPECT_GE(tree->lengths[symbol], 1) << symbol;
        EXPECT_LE(tree->lengths[symbol], 30) << symbol;
    }
}

TEST(HuffmanTreeLayout, EveryOneOfThe65536ValuesGetsASixteenBitCode) {
    BitCapture out;
    Tree tree = openTree(false, out.file());
    for (uint32_t v = 0; v < 65536; ++v) HuffAddStat(tree.get(), v);
    EXPECT_EQ(HuffStartEncode(tree.get()), 8 * 65535 + 16);
    for (uint32_t v : {1u, 4464u, 65534u}) EXPECT_EQ(tree->lengths[v], 16) << v;
    // No value is left unused, so every escape falls on the last symbol.
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(tree->escapes[k], 65535u);
}

}  // namespace
