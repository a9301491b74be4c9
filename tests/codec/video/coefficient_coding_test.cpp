// Coding of the AC coefficients of a block, and its bit count.
#include "codec/coefficient_coding.h"

#include <gtest/gtest.h>

#include <random>

#include "bit_string.h"
#include "codec/coefficient_levels.h"
#include "codec/dct.h"
#include "codec/quantise.h"
#include "codec/scans.h"

namespace tavi::codec {
namespace {

std::string coded(const int16_t coefs[64], uint32_t *bits = nullptr) {
    uint8_t out[1024];
    BitWriter w(out, sizeof out);
    codeCoefficients(w, coefs);
    const uint64_t n = w.bitCount();
    if (bits) *bits = static_cast<uint32_t>(n);
    w.align();
    return bitString(out, n);
}

TEST(CoefficientCoding, AllZeroACIsFourZeroBits) {
    int16_t coefs[64] = {};
    coefs[0] = 700;  // the DC is not part of the coding
    EXPECT_EQ(coded(coefs), "0000");
    EXPECT_EQ(coefficientBits(coefs), 4u);
}

TEST(CoefficientCoding, MagnitudeOneIsItsSignAlone) {
    int16_t coefs[64] = {};
    coefs[kCoefficientScan[1]] = -1;
    // L = 1; at level 1: groups (4..23), (24..43), (44..63) say 0, scan 1
    // says 1 and sends its sign, scans 2 and 3 say 0.
    EXPECT_EQ(coded(coefs), field(1, 4) + "000" + "1" + "1" + "00");
}

// Positions that are not yet significant when their group opens go to the
// front one after another, so the last one waits first in line.
TEST(CoefficientCoding, LaterFrontInsertionsComeFirst) {
    int16_t coefs[64] = {};
    coefs[kCoefficientScan[4]] = 2;
    coefs[kCoefficientScan[5]] = 1;
    coefs[kCoefficientScan[6]] = -1;
    const std::string level2 = std::string("1") +  // group 4..23 opens
                               "0" + "0" + "0" +   // scan 4 at this level: low bit 0, sign +
                               "1" + "1" + "1" +   // scans 5, 6, 7 wait at the front
                               "0" +               // the rest of the group, 8..23, asks again
                               "00" + "000";       // groups 24.., 44.., singles 1, 2, 3
    const std::string level1 = std::string("0") +  // scan 7
                               "1" + "1" +         // scan 6, negative
                               "1" + "0" +         // scan 5
                               "0" + "00" + "000";
    EXPECT_EQ(coded(coefs), field(2, 4) + level2 + level1);
}

// The bit count the candidate rates use must match the coding exactly: the
// plain count and the one in use.
TEST(CoefficientCoding, BitCountMatchesTheCodingOnRandomBlocks) {
    std::mt19937 rng(2024);
    for (int round = 0; round < 6000; ++round) {
        int16_t coefs[64] = {};
        switch (round % 3) {
            case 0: {  // sparse, any magnitude up to 15 bits
                const int n = static_cast<int>(rng() % 12);
                for (int i = 0; i < n; ++i) {
                    const int bits = static_cast<int>(rng() % 15);
                    const int magnitude =
                        static_cast<int>(rng() & ((1u << bits) - 1)) | 1 << bits >> 1;
                    coefs[rng() % 64] = static_cast<int16_t>(rng() % 2 ? magnitude : -magnitude);
                }
                break;
            }
            case 1:  // dense and small
                for (int16_t &c : coefs) c = static_cast<int16_t>(static_cast<int>(rng() % 7) - 3);
                break;
            default: {  // real blocks through the transform
                uint8_t block[64];
                const int smooth = static_cast<int>(rng() % 4);
                for (int i = 0; i < 64; ++i)
                    block[i] =
                        static_cast<uint8_t>(smooth ? (i % 8) * smooth * 9 + rng() % 8 : rng());
                int32_t t[64];
                forwardDCT(block, 8, t);
                quantiseIntra(t, static_cast<unsigned>(rng() % 16), coefs);
                break;
            }
        }
        uint32_t written = 0;
        coded(coefs, &written);
        ASSERT_EQ(coefficientBitsScalar(coefs), written) << "round " << round;
        ASSERT_EQ(coefficientBits(coefs), written) << "round " << round;
    }
}

}  // namespace
}  // namespace tavi::codec
