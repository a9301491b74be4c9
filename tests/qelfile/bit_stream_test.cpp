// The bit stream: widths 1 to 32, least significant bit first, mixed with
// byte transfers, across buffer sizes that put the buffer edges everywhere.
#include <gtest/gtest.h>

#include <random>

#include "file_test_util.h"
#include "support/scratch_dir.h"

namespace qel::test {
namespace {

TEST(BitStream, ThreeSmallValuesMakeOneByteAndReadBack) {
    ScratchDir dir;
    const std::string path = dir.path("bits");
    {
        File f = createFile(path, 1024);
        // Bits go least significant first: 1 fills bit 0, 2 (binary 10) bits 1-2 and 5 (binary
        // 101) bits 3-5, giving 1+4+8+32 = 0x2D.
        QELFilePutBits(f.get(), 1, 1);
        QELFilePutBits(f.get(), 2, 2);
        QELFilePutBits(f.get(), 5, 3);
        // Byte-aligning completes the partial byte with zero bits.
        QELFileByteAlign(f.get());
    }
    EXPECT_EQ(readBytes(path), std::vector<uint8_t>{0x2D});
    File f = openFile(path, 1024);
    EXPECT_EQ(QELFileGetBits(f.get(), 1), 1u);
    EXPECT_EQ(QELFileGetBits(f.get(), 2), 2u);
    EXPECT_EQ(QELFileGetBits(f.get(), 3), 5u);
}

TEST(BitStream, WidthsWrapModulo32) {
    struct Case {
        uint32_t width;
        std::vector<uint8_t> bytes;  // after byte-aligning
    } cases[] = {
        {0, {}},                         // nothing written
        {33, {0x01}},                    // one bit of 0x12345679
        {32, {0x79, 0x56, 0x34, 0x12}},  // four little-endian bytes
        {24, {0x79, 0x56, 0x34}},
        {12, {0x79, 0x06}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        ScratchDir dir;
        const std::string path = dir.path("w");
        {
            File f = createFile(path, 64);
            // The width counts modulo 32, so 33 writes one bit; width 12 writes 0x679 as 0x79 then
            // 0x06. The return is the value as passed, unmasked, except 0 for width 0.
            const uint32_t result = QELFilePutBits(f.get(), 0x12345679, c.width);
            EXPECT_EQ(result, c.width == 0 ? 0u : 0x12345679u);
        }
        EXPECT_EQ(readBytes(path), c.bytes);
    }
}

TEST(BitStream, ValueReadAfterThreeBitsTakesBitsThreeToEighteen) {
    ScratchDir dir;
    const std::string path = dir.path("b");
    writeBytes(path, std::string("\xA5\x3C\x96\x0F", 4));
    const uint32_t stream = 0x0F963CA5;
    for (int32_t buffer : {0, 2, 1024}) {
        SCOPED_TRACE(buffer);
        File f = openFile(path, buffer);
        // The bytes form the little-endian word 0x0F963CA5; three bits take its low bits, 5, and
        // Get16 takes bits 3 to 18 without aligning first.
        EXPECT_EQ(QELFileGetBits(f.get(), 3), stream & 7);
        EXPECT_EQ(QELFileGet16(f.get()), (stream >> 3) & 0xFFFF);
        EXPECT_EQ(QELFileGetPos(f.get()), 2u);  // byte 2 is the partial byte
        // 19 bits are consumed: two whole bytes plus three bits of the third.
        EXPECT_EQ(QELFileBitPos(f.get()), 3u);
    }
}

TEST(BitStream, PositionCountsWholeBytesWhileWritingBits) {
    ScratchDir dir;
    File f = createFile(dir.path("p"), 1024);
    QELFilePutBits(f.get(), 0xABC, 12);
    // 12 bits are one whole byte plus 4 bits; the position counts only the whole byte until
    // aligning rounds it up to 2.
    EXPECT_EQ(QELFileGetPos(f.get()), 1u);
    EXPECT_EQ(QELFileBitPos(f.get()), 4u);
    QELFileByteAlign(f.get());
    EXPECT_EQ(QELFileGetPos(f.get()), 2u);
}

// Reference packer: bit k of the stream is bit k mod 8 of byte k div 8.
struct Reference {
    std::vector<uint8_t> bytes;
    uint64_t bits = 0;
    void put(uint32_t value, uint32_t width) {
        for (uint32_t i = 0; i < width; i++, bits++) {
            // A new zero byte starts whenever the bit count reaches a byte edge; only one bits are
            // then set.
            if (bits % 8 == 0) bytes.push_back(0);
            if (value >> i & 1) bytes.back() |= static_cast<uint8_t>(1u << (bits % 8));
        }
    }
    // Rounds the count up to a multiple of 8, 13 to 16 for example; the next put starts a new
    // byte, the skipped bits staying zero.
    void align() { bits = (bits + 7) / 8 * 8; }
};

// A random mix of bit values, byte blocks at bit offsets and fixed-size values.
TEST(BitStream, RandomMixRoundTripsThroughEveryBufferSize) {
    std::mt19937 random(7);
    struct Op {
        int kind;  // 0 bits, 1 block, 2 Put16, 3 Put32, 4 byte-align
        uint32_t value;
        uint32_t width;
        std::vector<uint8_t> block;
    };
    std::vector<Op> ops;
    Reference ref;
    for (int i = 0; i < 3000; i++) {
        // Draws 5 to 9 fold into kind 0, so about 60 percent of the operations are bit writes.
        Op op{static_cast<int>(random() % 10), static_cast<uint32_t>(random()), 0, {}};
        if (op.kind >= 5) op.kind = 0;
        if (op.kind == 0) {
            op.width = 1 + random() % 32;
            // Values are cut to their width so the read back matches; at 32 the shift would be
            // undefined and nothing needs cutting.
            if (op.width < 32) op.value &= (1u << op.width) - 1;
            ref.put(op.value, op.width);
        } else if (op.kind == 1) {
            op.block.resize(random() % 40);
            for (auto &b : op.block) b = static_cast<uint8_t>(random());
            // A block written at a bit offset is packed into the bit stream byte by byte, not
            // moved to the next byte edge.
            for (uint8_t b : op.block) ref.put(b, 8);
        } else if (op.kind == 2) {
            op.value &= 0xFFFF;
            ref.put(op.value, 16);
        } else if (op.kind == 3) {
            ref.put(op.value, 32);
        } else {
            ref.align();
        }
        ops.push_back(op);
    }
    // The same operations, written and read back with each buffer size, must all give the
    // reference bytes.
    for (int32_t buffer : {0, 1, 3, 64, -1024, 1 << 16}) {
        SCOPED_TRACE(buffer);
        ScratchDir dir;
        const std::string path = dir.path("mix");
        {
            File f = createFile(path, buffer);
            for (const Op &op : ops) {
                switch (op.kind) {
                    case 0:
                        QELFilePutBits(f.get(), op.value, op.width);
                        break;
                    case 1:
                        EXPECT_EQ(QELFilePut(f.get(), op.block.data(), op.block.size()),
                                  op.block.size());
                        break;
                    case 2:
                        QELFilePut16(f.get(), op.value);
                        break;
                    case 3:
                        QELFilePut32(f.get(), op.value);
                        break;
                    default:
                        QELFileByteAlign(f.get());
                }
            }
            // No write may have failed before the scope closes the file.
            EXPECT_EQ(f->writeError, 0u);
        }
        ASSERT_EQ(readBytes(path), ref.bytes);
        File f = openFile(path, buffer);
        for (const Op &op : ops) {
            switch (op.kind) {
                case 0:
                    ASSERT_EQ(QELFileGetBits(f.get(), op.width), op.value);
                    break;
                case 1: {
                    std::vector<uint8_t> got(op.block.size());
                    ASSERT_EQ(QELFileGet(f.get(), got.data(), got.size()), got.size());
                    ASSERT_EQ(got, op.block);
                    break;
                }
                case 2:
                    ASSERT_EQ(QELFileGet16(f.get()), op.value);
                    break;
                case 3:
                    ASSERT_EQ(QELFileGet32(f.get()), op.value);
                    break;
                default:
                    QELFileByteAlign(f.get());
            }
        }
        // Aligning after the last operation must leave the reader at the end, so nothing beyond
        // the reference was written.
        QELFileByteAlign(f.get());
        EXPECT_TRUE(QELFileAtEnd(f.get()));
    }
}

}  // namespace
}  // namespace qel::test
