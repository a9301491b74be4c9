// 16-bit trees: the cache of recent values, the escape symbols and the byte
// trees that carry the leaf values; read back with the tree reader.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "huffman/huff_decoder.h"
#include "huffman_fixture.h"
#include "qelutil_huffman.h"

namespace {

using qel::huffman::TreeDecoder;
using qel::test::BitCapture;
using qel::test::bitsOf;
using qel::test::openTree;
using qel::test::padded;
using qel::test::Tree;

// A block of values with HuffInitLasts before the entries marked in resets.
struct Block {
    std::vector<uint32_t> values;
    // Indices into values in ascending order, each read once by a cursor that only moves forward.
    // An index nobody reaches, such as one equal to values.size(), has no effect, and an index
    // smaller than the one before it is never matched.
    std::vector<size_t> resets;
};

// Counts, builds and codes the block; returns HuffStartEncode's figure.
int32_t encodeBlock(HuffTree *tree, const Block &block) {
    // One walk serves both counting and coding, so each reset falls before the same entry in both
    // passes. The generic parameter lets each be any callable that takes a uint32_t.
    auto pass = [&](auto each) {
        size_t nextReset = 0;
        for (size_t i = 0; i < block.values.size(); ++i) {
            // The cache is reset before entry i is counted or coded; decodeBlock calls clearCache
            // at the same point.
            if (nextReset < block.resets.size() && block.resets[nextReset] == i) {
                HuffInitLasts(tree);
                ++nextReset;
            }
            each(block.values[i]);
        }
    };
    // Starting the count here lets one tree code several blocks in a row, as
    // BlocksWithCacheResetsRoundTrip does.
    HuffInitStats(tree);
    pass([&](uint32_t v) { HuffAddStat(tree, v); });
    // A negative figure means the tree could not be built, and then nothing is coded; the callers
    // check the figure.
    const int32_t figure = HuffStartEncode(tree);
    if (figure >= 0) pass([&](uint32_t v) { HuffEncode(tree, v); });
    return figure;
}

// Reads one tree description, then decodes as many values as the block holds, clearing the cache
// at the block's reset indices. It stops at the first failed decode, so a short result shows up as
// a mismatch in the caller.
std::vector<uint32_t> decodeBlock(tavi::codec::BitReader &in, TreeDecoder &decoder,
                                  const Block &block) {
    std::string error;
    // A failed read is reported, but decoding still goes ahead.
    EXPECT_TRUE(decoder.read(in, error)) << error;
    std::vector<uint32_t> values;
    size_t nextReset = 0;
    for (size_t i = 0; i < block.values.size(); ++i) {
        if (nextReset < block.resets.size() && block.resets[nextReset] == i) {
            decoder.clearCache();
            ++nextReset;
        }
        uint32_t v = 0;
        if (!decoder.decode(in, v)) break;
        values.push_back(v);
    }
    return values;
}

// 70000 is counted by its low 16 bits, which give 4464 (70000 - 65536). The third value repeats
// the first and is counted in escapes[1], not a second time in codes[4464].
TEST(HuffmanSixteenBit, CountingARepeatHitsTheCacheSlotItSitsIn) {
    Tree tree = openTree(false, nullptr);
    for (uint32_t v : {70000u, 1u, 70000u}) HuffAddStat(tree.get(), v);
    EXPECT_EQ(tree->codes[4464], 1u);
    EXPECT_EQ(tree->codes[1], 1u);
    EXPECT_EQ(tree->escapes[0], 0u);
    EXPECT_EQ(tree->escapes[1], 1u);
    EXPECT_EQ(tree->escapes[2], 0u);
    EXPECT_EQ(tree->lasts[0], 4464u);
    EXPECT_EQ(tree->lasts[1], 1u);
    EXPECT_EQ(tree->lasts[2], 4464u);
}

// With 31 hits the escape stays without a code (length 255), and the figure is 20, the same as for
// a one-leaf tree. From 32 hits on it gets a 1-bit code and the figure becomes 24.
TEST(HuffmanSixteenBit, AnEscapeGetsACodeFromThirtyTwoHitsOn) {
    struct Case {
        uint32_t hits;
        int32_t figure;
        uint8_t escapeLength;
    };
    for (const Case c : {Case{31, 20, 255}, Case{32, 24, 1}, Case{40, 24, 1}}) {
        BitCapture out;
        Tree tree = openTree(false, out.file());
        // The cache starts as 0, 0, 0: every 0 is a hit on slot 0.
        for (uint32_t i = 0; i < c.hits; ++i) HuffAddStat(tree.get(), 0);
        ASSERT_EQ(tree->escapes[0], c.hits);
        ASSERT_EQ(tree->codes[0], 1u);
        EXPECT_EQ(HuffStartEncode(tree.get()), c.figure) << c.hits;
        // The first unused symbol is 1; the other slots follow it.
        EXPECT_EQ(tree->escapes[0], 1u);
        EXPECT_EQ(tree->escapes[1], 2u);
        EXPECT_EQ(tree->escapes[2], 3u);
        // After HuffStartEncode, escapes holds symbols, not hit counts: each slot is indexed into
        // lengths by its symbol.
        EXPECT_EQ(tree->lengths[1], c.escapeLength) << c.hits;
        EXPECT_EQ(tree->lengths[2], 255);
        EXPECT_EQ(tree->lengths[3], 255);
    }
}

TEST(HuffmanSixteenBit, OneLeafTreeWritesByteTreesThenEscapesThenTheLeaf) {
    BitCapture out;
    Tree tree = openTree(false, out.file());
    HuffAddStat(tree.get(), 0x1234);
    EXPECT_EQ(HuffStartEncode(tree.get()), 20);
    // Each byte tree has the one-leaf layout of an eight-bit tree: a 1, a 0, the byte least
    // significant bit first, then a 0.
    const std::string lowTree = "10" + bitsOf(0x34, 8) + "0";
    const std::string highTree = "10" + bitsOf(0x12, 8) + "0";
    // Each escape symbol is written in 16 bits. With 0x1234 as the only value, the symbols are 0,
    // 1 and 2.
    const std::string escapes = bitsOf(0, 16) + bitsOf(1, 16) + bitsOf(2, 16);
    // The leaf's value is its low and high byte codes: no bits in one-leaf trees.
    EXPECT_EQ(out.bits(), padded("1" + lowTree + highTree + escapes +
                                 "0"
                                 "0"));
}

TEST(HuffmanSixteenBit, RepeatsOfRecentValuesGoOutAsEscapesAndComeBack) {
    // Alternating values hit cache slot 1 again and again: its escape gets a
    // shorter code than the values themselves.
    Block block;
    for (int i = 0; i < 100; ++i) block.values.push_back(i % 2 ? 2000 : 1000);
    // The tail adds a value above 16 bits, a repeat of 5 two entries later, and a run of 9s.
    for (uint32_t v : {5u, 70000u, 5u, 9u, 9u, 9u}) block.values.push_back(v);
    BitCapture out;
    Tree tree = openTree(false, out.file());
    ASSERT_GT(encodeBlock(tree.get(), block), 0);
    EXPECT_LT(tree->lengths[tree->escapes[1]], tree->lengths[1000]);
    // A 16-bit tree counts two input bytes per value, and this includes 70000.
    EXPECT_EQ(tree->inputBytes, 2 * block.values.size());

    TreeDecoder decoder(false);
    tavi::codec::BitReader in = out.reader();
    std::vector<uint32_t> expected = block.values;
    // Only the low 16 bits come back, so 70000 is expected as 4464.
    for (uint32_t &v : expected) v &= 0xFFFF;
    EXPECT_EQ(decodeBlock(in, decoder, block), expected);
}

TEST(HuffmanSixteenBit, BlocksWithCacheResetsRoundTrip) {
    std::mt19937 random(7);
    std::vector<Block> blocks(3);
    for (Block &block : blocks) {
        // Mostly small steps around a level, with jumps and repeats.
        uint32_t level = 30000;
        for (int i = 0; i < 3000; ++i) {
            const uint32_t r = random() % 100;
            if (r < 60)
                level += random() % 9 - 4;
            else if (r < 65)
                level = random() % 65536;
            else if (r < 70)
                level = 0;
            block.values.push_back(level & 0xFFFF);
            // size() is now the index of the next value, so the reset falls before it. If this is
            // the last value, the reset is never reached.
            if (r == 99) block.resets.push_back(block.values.size());
        }
    }
    BitCapture out;
    Tree tree = openTree(false, out.file());
    // The three blocks share one stream and one tree. Each figure must exceed 20, the figure of a
    // one-leaf 16-bit tree.
    for (const Block &block : blocks) ASSERT_GT(encodeBlock(tree.get(), block), 20);

    TreeDecoder decoder(false);
    tavi::codec::BitReader in = out.reader();
    // The blocks are decoded in the same order from one reader, and each reads its own tree
    // description first.
    for (const Block &block : blocks) EXPECT_EQ(decodeBlock(in, decoder, block), block.values);
}

TEST(HuffmanSixteenBit, EightBitTreesRoundTripSkewedBytes) {
    std::mt19937 random(11);
    Block block;
    for (int i = 0; i < 5000; ++i) {
        const uint32_t r = random() % 1000;
        // About 60% are 0, 30% are 0 to 4 (r % 5), and 10% are 132 to 231 (900 % 256 to 999 %
        // 256).
        block.values.push_back(r < 600 ? 0 : r < 900 ? r % 5 : r % 256);
    }
    BitCapture out;
    Tree tree = openTree(true, out.file());
    ASSERT_GT(encodeBlock(tree.get(), block), 20);
    TreeDecoder decoder(true);
    tavi::codec::BitReader in = out.reader();
    EXPECT_EQ(decodeBlock(in, decoder, block), block.values);
}

TEST(HuffmanSixteenBit, TreesBuiltOnSeveralThreadsMatchOneBuiltAlone) {
    Block block;
    // The 32-bit product wraps, and the top 12 bits remain, so values run from 0 to 4095.
    for (uint32_t i = 0; i < 20000; ++i) block.values.push_back((i * 2654435761u) >> 20);
    // Each build has its own tree and capture; block is only read, so the threads share nothing
    // they write.
    auto build = [&block](BitCapture &out) {
        Tree tree = openTree(false, out.file());
        encodeBlock(tree.get(), block);
    };
    BitCapture alone;
    build(alone);
    std::vector<BitCapture> outs(4);
    std::vector<std::thread> threads;
    // std::ref hands the thread the capture itself, not a copy. The vector never grows, so the
    // references stay valid.
    for (BitCapture &out : outs) threads.emplace_back(build, std::ref(out));
    for (std::thread &thread : threads) thread.join();
    // bytes() closes each file before reading it. It runs after join, so every stream is complete.
    for (BitCapture &out : outs) EXPECT_EQ(out.bytes(), alone.bytes());
}

}  // namespace
