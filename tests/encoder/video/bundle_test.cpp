// The chunk codings of the bundles, bit by bit.
#include "video/bundle.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "bits.h"
#include "video/scratch_pool.h"

namespace video_test {
namespace {

using namespace tavi::video;

class BundleTest : public ::testing::Test {
protected:
    BundleTest() : scratch_(1 << 20), pool_(scratch_.data(), scratch_.size()) {}

    Bundle &make(BundleCoding coding, uint32_t width, unsigned bits, unsigned perBlock,
                 bool isSigned, uint32_t rows = 8) {
        EXPECT_TRUE(bundle_.init(pool_, coding, width, bits, perBlock, isSigned, rows));
        return bundle_;
    }
    // Writes the tree (which fixes the codes sym() reads), then the first
    // chunk; returns the chunk's bits.
    std::string firstChunk() {
        bundle_.writeTree(rec_.writer());
        const uint64_t start = rec_.bitCount();
        bundle_.writeChunkIfNeeded(rec_.writer());
        return rec_.since(start);
    }
    std::string count(uint32_t n) const { return field(n, bundle_.countBits()); }
    std::string sym(unsigned s, int table = 0) const { return code(bundle_.code(table), s); }

    std::vector<uint8_t> scratch_;
    ScratchPool pool_;
    Bundle bundle_;
    Recorder rec_;
};

TEST_F(BundleTest, EmptyBundleSendsTreeZeroAndOneZeroCount) {
    Bundle &b = make(BundleCoding::kMagnitudeSign, 64, 5, 1, true);
    b.endRow();
    b.writeTree(rec_.writer());
    EXPECT_EQ(rec_.since(0), "0000");
    b.writeChunkIfNeeded(rec_.writer());
    b.writeChunkIfNeeded(rec_.writer());  // never again in this plane
    EXPECT_EQ(b.countBits(), 10u);        // bit length of 511 + 8
    EXPECT_EQ(rec_.since(4), std::string(10, '0'));
    EXPECT_EQ(b.bitsWritten(), 0u);  // the closing zero count is not counted
    EXPECT_EQ(b.valuesWritten(), 0u);
}

TEST_F(BundleTest, TypesAllZeroAreFlagOneAndFourZeroBits) {
    Bundle &b = make(BundleCoding::kTypes, 800, 4, 1, false);
    for (int i = 0; i < 100; ++i) b.putType(0);
    b.endRow();
    EXPECT_EQ(firstChunk(), count(100) + "1" + "0000");
    EXPECT_EQ(b.bitsWritten(), b.countBits() + 5);
    EXPECT_EQ(b.valuesWritten(), 100u);
}

TEST_F(BundleTest, TypesRepeatWithRepeatCodes) {
    struct Case {
        int fives;
        std::vector<unsigned> after;  // symbols after flag 0 and the first 5
    };
    // n equal values after the first: 9 -> 13 (8) + 1 literal; 32 -> 14, 14,
    // 12 (12 + 12 + 4) + 4 literals; 33 -> 15 (32) + 1 literal.
    const Case cases[] = {{10, {13, 5}}, {33, {14, 14, 12, 5, 5, 5, 5}}, {34, {15, 5}}};
    for (const Case &c : cases) {
        Bundle &b = make(BundleCoding::kTypes, 800, 4, 1, false);
        for (int i = 0; i < c.fives; ++i) b.putType(5);
        b.endRow();
        const std::string chunk = firstChunk();
        std::string expected = count(c.fives) + "0" + sym(5);
        for (unsigned s : c.after) expected += sym(s);
        EXPECT_EQ(chunk, expected) << c.fives << " fives";
        rec_.reset();
    }
}

// The statistics count a repeat as the repeat codes a chunk will send: 200
// fives are one 5, then 199 repeats = six codes 15, one 12 and three 5s.
TEST_F(BundleTest, TypeStatisticsCountRepeatCodes) {
    Bundle &b = make(BundleCoding::kTypes, 1600, 4, 1, false);
    for (int i = 0; i < 200; ++i) b.putType(5);
    b.endRow();
    firstChunk();
    const PrefixCode &c = b.code();
    EXPECT_LT(c.length[15], c.length[1]);  // 1 is never used
    EXPECT_LE(c.length[15], c.length[5]);
    EXPECT_LE(c.length[5], c.length[1]);
}

TEST_F(BundleTest, TypesLeadingZerosAndChangesOfValue) {
    Bundle &b = make(BundleCoding::kTypes, 800, 4, 1, false);
    for (unsigned t : {0u, 0u, 7u, 7u, 3u, 0u}) b.putType(t);
    b.endRow();
    // The leading zeros repeat the chunk's starting value 0 and follow the flag.
    const std::string chunk = firstChunk();  // fixes the codes
    EXPECT_EQ(chunk, count(6) + "0" + sym(0) + sym(0) + sym(7) + sym(7) + sym(3) + sym(0));
}

// A chunk stays open over rows until it holds 512 values; it is written at
// the start of the first row that needs it and the next one only once it is
// used up. Colours keep their context across the chunk boundary.
TEST_F(BundleTest, ChunksSpanRowsAndColoursKeepTheirContext) {
    Bundle &b = make(BundleCoding::kColours, 8, 8, 64, false, 10);  // 64 colours a row
    for (int row = 0; row < 8; ++row) {
        for (int i = 0; i < 64; ++i) b.putColor(static_cast<unsigned>(row * 16 + i % 3));
        b.endRow();  // the chunk closes after row 7 with 512 values
    }
    b.putColor(0x37);
    b.endRow();
    b.writeTree(rec_.writer());
    for (int row = 0; row < 8; ++row) {
        const uint64_t start = rec_.bitCount();
        b.writeChunkIfNeeded(rec_.writer());
        if (row == 0)
            EXPECT_EQ(rec_.since(start).substr(0, b.countBits() + 1), count(512) + "0");
        else
            EXPECT_EQ(rec_.bitCount(), start) << "row " << row;
        ASSERT_TRUE(b.consume(64));
    }
    EXPECT_FALSE(b.consume(1));
    const uint64_t start = rec_.bitCount();
    b.writeChunkIfNeeded(rec_.writer());
    // One colour: flag 1, its high nibble 3 in the tree of the previous
    // colour's high nibble 7, its low nibble 7 in the low-nibble tree.
    EXPECT_EQ(rec_.since(start), count(1) + "1" + sym(3, 7) + sym(7, 16));
    ASSERT_TRUE(b.consume(1));
    const uint64_t end = rec_.bitCount();
    b.writeChunkIfNeeded(rec_.writer());  // no further chunk: the zero count
    EXPECT_EQ(rec_.since(end), count(0));
}

// Chunks of one colour are sent as that colour once; the next chunk starts
// right after them, here after 2560 colours, beyond the value store's first
// page of 2048.
TEST_F(BundleTest, ChunksOfOneColourAreSkippedWhole) {
    Bundle &b = make(BundleCoding::kColours, 80, 8, 64, false, 6);  // 640 colours a row
    for (int row = 0; row < 5; ++row) {
        for (int i = 0; i < 640; ++i)
            b.putColor(row < 4 ? 0x55 : static_cast<unsigned>(i % 7 * 17));
        b.endRow();
    }
    b.writeTree(rec_.writer());
    std::string colours;
    for (int i = 0; i < 640; ++i) {
        const unsigned c = static_cast<unsigned>(i % 7 * 17),
                       previous = i == 0 ? 5 : (i - 1) % 7 * 17 >> 4;
        colours += sym(c >> 4, static_cast<int>(previous)) + sym(c & 15, 16);
    }
    for (int row = 0; row < 5; ++row) {
        const uint64_t start = rec_.bitCount();
        b.writeChunkIfNeeded(rec_.writer());
        const std::string first = row == 0 ? sym(5, 0) : sym(5, 5);
        EXPECT_EQ(rec_.since(start),
                  count(640) + (row < 4 ? "1" + first + sym(5, 16) : "0" + colours))
            << "row " << row;
        ASSERT_TRUE(b.consume(640));
    }
}

TEST_F(BundleTest, OffsetsAreMagnitudeAndSign) {
    Bundle &b = make(BundleCoding::kMagnitudeSign, 64, 5, 1, true);
    for (int v : {0, -15, 3, 15}) b.putOffset(v);
    b.endRow();
    const std::string chunk = firstChunk();
    EXPECT_EQ(chunk, count(4) + "0" + sym(0) + sym(15) + "1" + sym(3) + "0" + sym(15) + "0");

    Bundle &zeros = make(BundleCoding::kMagnitudeSign, 64, 5, 1, true);
    for (int i = 0; i < 5; ++i) zeros.putOffset(0);
    zeros.endRow();
    rec_.reset();
    EXPECT_EQ(firstChunk(), count(5) + "1" + "0000");
}

TEST_F(BundleTest, PatternsAreLowNibbleThenHighNibble) {
    Bundle &b = make(BundleCoding::kNibblePairs, 64, 8, 8, false);
    b.putPattern(0xA3);
    b.endRow();
    const std::string chunk = firstChunk();
    EXPECT_EQ(chunk, count(1) + sym(3) + sym(10));
}

TEST_F(BundleTest, DCValuesAreDifferencesInGroupsOfEight) {
    Bundle &b = make(BundleCoding::kDC, 64, 11, 1, false);
    // First 100 whole; differences +1 -2 0 +9 0 0 0 0 (B = 4), then 0 (B = 0).
    for (int v : {100, 101, 99, 99, 108, 108, 108, 108, 108, 108}) b.putDC(v);
    b.endRow();
    const std::string group1 = field(4, 4) + field(1, 4) + "0" + field(2, 4) + "1" + field(0, 4) +
                               field(9, 4) + "0" + field(0, 4) + field(0, 4) + field(0, 4) +
                               field(0, 4);
    EXPECT_EQ(firstChunk(), count(10) + field(100, 11) + group1 + field(0, 4));

    Bundle &s = make(BundleCoding::kDC, 64, 11, 1, true);
    for (int v : {-1023, -1023}) s.putDC(v);
    s.endRow();
    rec_.reset();
    EXPECT_EQ(firstChunk(), count(2) + field(1023, 10) + "1" + field(0, 4));
}

TEST_F(BundleTest, RunsOfZeroOnlyUseTheFlag) {
    Bundle &b = make(BundleCoding::kPlain, 64, 4, 48, false);
    b.putRun(0);
    b.putRun(15);
    b.endRow();
    const std::string chunk = firstChunk();
    EXPECT_EQ(chunk, count(2) + "0" + sym(0) + sym(15));
}

}  // namespace
}  // namespace video_test
