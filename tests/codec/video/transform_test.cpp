// Forward transform, quantisation, dequantisation and inverse transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "codec/dct.h"
#include "codec/quant_tables.h"
#include "codec/quantise.h"

namespace tavi::codec {
namespace {

TEST(VideoTransform, FlatBlockHasOnlyADC) {
    uint8_t block[64];
    std::fill(block, block + 64, 255);
    int32_t coefs[64];
    forwardDCT(block, 8, coefs);
    EXPECT_EQ(coefs[0], 8 * 8 * 256 * 255);
    for (int i = 1; i < 64; ++i) EXPECT_EQ(coefs[i], 0) << i;
    int16_t q[64];
    EXPECT_FALSE(quantiseIntra(coefs, 0, q));
    EXPECT_EQ(q[0], 2040);  // the largest intra DC

    uint8_t back[64];
    inverseDCTIntra(back, 8, q, 0);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(back[i], 255) << i;
}

TEST(VideoTransform, InterDCIsClampedToTheSmallestSendableValue) {
    int8_t diff[64];
    std::fill(diff, diff + 64, -128);
    int32_t coefs[64];
    forwardDCT(diff, 8, coefs);
    int16_t plain[64], inter[64];
    quantise(coefs, quantTables().interQuant[0], plain);
    EXPECT_EQ(plain[0], -1024);
    quantiseInter(coefs, 0, inter);
    EXPECT_EQ(inter[0], kInterDCMin);
    EXPECT_EQ(kInterDCMin, -1023);
}

// Transform and back at the finest quantiser stays within a few levels of
// the source, for pixels and for differences (distance modulo 256: a pixel
// next to 0 or 255 may wrap).
int wrappedDistance(int a, int b) {
    const int d = std::abs(a - b) % 256;
    return std::min(d, 256 - d);
}

TEST(VideoTransform, RoundTripAtTheFinestQuantiserIsClose) {
    std::mt19937 rng(42);
    for (int round = 0; round < 500; ++round) {
        uint8_t block[80];  // stride 10
        for (uint8_t &p : block) p = static_cast<uint8_t>(rng());
        int32_t coefs[64];
        int16_t q[64];
        forwardDCT(block, 10, coefs);
        quantiseIntra(coefs, 0, q);
        uint8_t back[80] = {};
        inverseDCTIntra(back, 10, q, 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_LE(wrappedDistance(back[y * 10 + x], block[y * 10 + x]), 4) << round;

        int8_t diff[64];
        uint8_t pred[64], rebuilt[64];
        for (int i = 0; i < 64; ++i) {
            pred[i] = static_cast<uint8_t>(rng());
            diff[i] = static_cast<int8_t>(static_cast<int>(rng() % 200) - 100);
        }
        forwardDCT(diff, 8, coefs);
        quantiseInter(coefs, 0, q);
        inverseDCTInter(rebuilt, 8, pred, 8, q, 0);
        for (int i = 0; i < 64; ++i) {
            ASSERT_LE(wrappedDistance(rebuilt[i], pred[i] + diff[i]), 4) << round;
        }
    }
}

TEST(VideoTransform, CoarserQuantisersGiveSmallerCoefficients) {
    std::mt19937 rng(8);
    uint8_t block[64];
    for (uint8_t &p : block) p = static_cast<uint8_t>(rng());
    int32_t coefs[64];
    forwardDCT(block, 8, coefs);
    int previous = 1 << 30;
    for (unsigned level = 0; level < 16; ++level) {
        int16_t q[64];
        quantiseIntra(coefs, level, q);
        int sum = 0;
        for (int i = 0; i < 64; ++i) sum += std::abs(q[i]);
        EXPECT_LE(sum, previous) << level;
        previous = sum;
    }
}

TEST(VideoTransform, InverseWrapsInsteadOfClamping) {
    int16_t coefs[64] = {};
    uint8_t out[64];
    coefs[0] = 2047;  // d0 = 2047 * 2883584 >> 11 = 2882177; (d0 + 127) >> 8 = 11258
    inverseDCTIntra(out, 8, coefs, 15);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(out[i], 11258 % 256);

    coefs[0] = -100;  // d0 = -3200; (-3200 + 127) >> 8 = -13
    inverseDCTIntra(out, 8, coefs, 0);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(out[i], 256 - 13);

    uint8_t pred[64];
    std::fill(pred, pred + 64, 250);
    coefs[0] = 10;  // +10 on 250 wraps to 4
    inverseDCTInter(out, 8, pred, 8, coefs, 0);
    EXPECT_EQ(out[0], static_cast<uint8_t>(250 + (((10 * 65536 >> 11) + 127) >> 8)));
}

// Coefficients in the first row only: every column is DC-only and takes the
// shortcut, so all eight rows come out equal. Coefficients in the first
// column only: that column runs the full butterfly and every row is flat.
TEST(VideoTransform, SeparableBlocksStaySeparable) {
    std::mt19937 rng(17);
    for (int round = 0; round < 200; ++round) {
        int16_t rowOnly[64] = {}, columnOnly[64] = {};
        for (int k = 0; k < 8; ++k) {
            rowOnly[k] = static_cast<int16_t>(static_cast<int>(rng() % 401) - 200);
            columnOnly[k * 8] = rowOnly[k];
        }
        uint8_t a[64], b[64];
        inverseDCTPut(a, 8, rowOnly, quantTables().intraDequant[3]);
        inverseDCTPut(b, 8, columnOnly, quantTables().intraDequant[3]);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                ASSERT_EQ(a[y * 8 + x], a[x]) << round;
                ASSERT_EQ(b[y * 8 + x], b[y * 8]) << round;
            }
        }
    }
}

}  // namespace
}  // namespace tavi::codec
