// Residue coding and its step-limited decoding.
#include "codec/residue_coding.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <random>
#include <vector>

#include "bit_string.h"
#include "codec/scans.h"

namespace tavi::codec {
namespace {

// The coded words plus the bit count that codeResidue returns.
struct Coding {
    uint8_t words[1024];
    uint32_t bits = 0;
};

// The returned count must equal the writer's own count. align then pads to whole words, so a
// reader sees every written bit.
Coding code(const int8_t residue[64]) {
    Coding c;
    BitWriter w(c.words, sizeof c.words);
    c.bits = codeResidue(w, residue);
    EXPECT_EQ(c.bits, w.bitCount());
    w.align();
    return c;
}

// An all-zero residue writes no bits at all, not even the 3-bit header.
TEST(ResidueCoding, ZerosWriteNothing) {
    int8_t residue[64] = {};
    uint8_t out[8] = {};
    BitWriter w(out, sizeof out);
    EXPECT_EQ(codeResidue(w, residue), 0u);
    EXPECT_EQ(w.bitCount(), 0u);
}

// The 3-bit header holds the index of the top bit of the largest magnitude: 7 for 128 here, 1 for
// 3 in the next test.
TEST(ResidueCoding, MinusOneTwentyEightUsesTheLargestLevel) {
    int8_t residue[64] = {};
    residue[37] = -128;
    const Coding c = code(residue);
    EXPECT_EQ(bitString(c.words, 3), field(7, 3));
    BitReader r(c.words, sizeof c.words);
    int16_t values[64];
    // 200 steps is more than the coding holds, so the whole value is decoded.
    decodeResidue(r, 200, values);
    EXPECT_EQ(values[37], -128);
}

// One value of 3 at scan 0: its group (0..3) opens at level 2 and scan 0
// becomes significant (step 1); at level 1 its low bit refines it (step 2).
TEST(ResidueCoding, CutAfterOneStepKeepsTheTopBitOnly) {
    int8_t residue[64] = {};
    residue[kCoefficientScan[0]] = 3;
    const Coding c = code(residue);
    const std::string header = field(1, 3);
    const std::string level2 = "000" + std::string("1") + "0" + "0" + "111";
    const std::string level1 = std::string("1") + "000" + "000";
    EXPECT_EQ(bitString(c.words, c.bits), header + level2 + level1);

    int16_t values[64];
    BitReader one(c.words, sizeof c.words);
    // One step reveals only the top bit of 3, so the value reads 2 and the count returned is 1.
    EXPECT_EQ(decodeResidue(one, 1, values), 1u);
    EXPECT_EQ(values[0], 2);
    EXPECT_EQ(one.position(), 3u + 6u);  // header, three groups, the flag, the bit 0 and the sign

    BitReader all(c.words, sizeof c.words);
    // Asking for more steps than exist returns the real count, two set bits, and ends exactly at
    // the last written bit.
    EXPECT_EQ(decodeResidue(all, 128, values), 2u);
    EXPECT_EQ(values[0], 3);
    EXPECT_EQ(all.position(), c.bits);
}

// Decoding n steps gives every value a prefix of its bits (top bit first,
// sign exact); all steps give the residue back and read the whole coding.
TEST(ResidueCoding, StepsRevealValuesTopBitFirst) {
    std::mt19937 rng(77);
    for (int round = 0; round < 400; ++round) {
        int8_t residue[64];
        // spread runs from 1 to 256, so values fall in [-spread/2, spread - 1 - spread/2]; at 256
        // that is -128..127, which fits int8.
        const int spread = 1 + static_cast<int>(rng() % 256);
        for (int8_t &r : residue)
            r = static_cast<int8_t>(rng() % 3 == 0 ? 0
                                                   : static_cast<int>(rng() % spread) - spread / 2);
        residue[rng() % 64] = static_cast<int8_t>(1 + rng() % 100);  // never all zero
        unsigned totalSteps = 0;
        // Each step is one set bit of one magnitude: 3 counts two steps, 128 counts one.
        for (int8_t r : residue) totalSteps += std::popcount(static_cast<unsigned>(std::abs(r)));
        const Coding c = code(residue);

        int16_t values[64];
        BitReader all(c.words, sizeof c.words);
        // Five spare steps must not change the count: decoding stops when the bits run out.
        ASSERT_EQ(decodeResidue(all, totalSteps + 5, values), totalSteps);
        EXPECT_EQ(all.position(), c.bits);
        for (int i = 0; i < 64; ++i) ASSERT_EQ(values[i], residue[i]);

        // totalSteps is at least 1, since one value is forced nonzero, so the modulo is defined.
        const unsigned steps = 1 + static_cast<unsigned>(rng() % totalSteps);
        BitReader cut(c.words, sizeof c.words);
        ASSERT_EQ(decodeResidue(cut, steps, values), steps);
        EXPECT_LE(cut.position(), c.bits);
        for (int i = 0; i < 64; ++i) {
            // A zero here means the value was not reached within the cut.
            if (values[i] == 0) continue;
            const int full = std::abs(residue[i]), got = std::abs(values[i]);
            ASSERT_EQ(values[i] < 0, residue[i] < 0) << i;
            // The decoded bits must be a subset of the full magnitude with the same width, so each
            // value's top bit comes first.
            ASSERT_EQ(full & got, got) << i;
            ASSERT_EQ(std::bit_width(static_cast<unsigned>(got)),
                      std::bit_width(static_cast<unsigned>(full)));
        }
    }
}

// Up to 39 random bytes with 128 steps. Only the bound of 255 on each decoded magnitude is
// checked.
TEST(ResidueCoding, ReaderStaysWithinAHostileBuffer) {
    std::mt19937 rng(5);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> junk(rng() % 40);
        for (uint8_t &b : junk) b = static_cast<uint8_t>(rng());
        BitReader r(junk.data(), junk.size());
        int16_t values[64];
        decodeResidue(r, 128, values);
        for (int16_t v : values) ASSERT_LE(std::abs(v), 255);
    }
}

}  // namespace
}  // namespace tavi::codec
