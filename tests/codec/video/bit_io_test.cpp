// The bit writer and the bounded bit reader.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "codec/bit_reader.h"
#include "codec/bit_writer.h"

namespace tavi::codec {
namespace {

// Fields go in from bit 0 upward. Here bit 0 is 1, bits 1..2 hold 2, bits 3..30 hold 0xABCDEF, and
// bits 31..33 hold 7, which makes 34 bits.
TEST(CodecBitWriter, FillsLittleEndianWordsFromTheLowestBit) {
    uint8_t out[8] = {};
    BitWriter w(out, sizeof out);
    w.put(1, 1);
    w.put(2, 2);          // bits 1..2 = 0,1
    w.put(0xABCDEF, 28);  // crosses into the second word
    w.put(0x1FF, 3);      // only the low 3 bits count
    EXPECT_EQ(w.bitCount(), 34u);
    // bytes() counts only whole words: 34 bits fill one word, and align flushes the partial second
    // word, giving 8.
    EXPECT_EQ(w.bytes(), 4u);
    w.align();
    EXPECT_EQ(w.bytes(), 8u);
    const uint64_t expected = 1 | 2 << 1 | uint64_t{0xABCDEF} << 3 | uint64_t{7} << 31;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], static_cast<uint8_t>(expected >> (8 * i))) << i;
}

// Six bytes hold one 32-bit word. The second word's write must set overflowed and leave bytes 4
// onward at their fill value.
TEST(CodecBitWriter, NeverWritesBeyondItsRoom) {
    uint8_t out[12];
    std::fill(out, out + 12, 0xEE);
    BitWriter w(out, 6);  // room for one whole word only
    for (int i = 0; i < 5; ++i) w.put(0, 32);
    w.align();
    EXPECT_TRUE(w.overflowed());
    for (int i = 4; i < 12; ++i) EXPECT_EQ(out[i], 0xEE) << i;
}

TEST(CodecBitReader, ReadsBackWhatWasWritten) {
    std::mt19937 rng(1);
    std::vector<std::pair<uint32_t, unsigned>> fields;
    std::vector<uint8_t> out(4096);
    BitWriter w(out.data(), out.size());
    for (int i = 0; i < 600; ++i) {
        // Widths run from 0 to 32. Width 32 takes rng() whole because 1u << 32 would be undefined.
        const unsigned n = rng() % 33;
        const uint32_t v =
            n == 32 ? static_cast<uint32_t>(rng()) : static_cast<uint32_t>(rng()) & ((1u << n) - 1);
        fields.emplace_back(v, n);
        w.put(v, n);
    }
    w.align();
    ASSERT_FALSE(w.overflowed());
    BitReader r(out.data(), w.bytes());
    for (const auto &[v, n] : fields) {
        // peek must give the same bits as the read that follows, so peek does not advance.
        EXPECT_EQ(r.peek(n), v);
        ASSERT_EQ(r.read(n), v);
    }
    EXPECT_FALSE(r.exhausted());
    EXPECT_EQ(r.wordAlignedBytes(), w.bytes());
}

// Five bytes: the fifth is read as a partial word. exhausted stays false until a read goes past
// the data, and that read gives zeros.
TEST(CodecBitReader, PastTheEndGivesZerosAndSaysSo) {
    const uint8_t data[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0x01};  // not a whole number of words
    BitReader r(data, sizeof data);
    EXPECT_EQ(r.read(32), 0xFFFFFFFFu);
    EXPECT_EQ(r.read(8), 1u);
    EXPECT_FALSE(r.exhausted());
    EXPECT_EQ(r.read(32), 0u);
    EXPECT_TRUE(r.exhausted());
    // A null buffer of size zero reads zeros and reports exhausted at once.
    BitReader empty(nullptr, 0);
    EXPECT_EQ(empty.read(7), 0u);
    EXPECT_TRUE(empty.exhausted());
}

}  // namespace
}  // namespace tavi::codec
