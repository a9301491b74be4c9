// Pieces of the audio block stream: the 29-bit floats and the transform.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "codec/audio/audio_bands.h"
#include "codec/audio/fft.h"

namespace {

using namespace tavi::audio;

TEST(AudioFloat29, PacksDigitsMantissaAndSign) {
    struct Case {
        float value;
        uint32_t digits, mantissa, sign;
    };
    const Case cases[] = {
        {1.5f, 1, 3u << 21, 0},   // 1.5 x 2^22
        {-0.5f, 0, 1u << 22, 1},  // 0.5 x 2^23
        {0.0f, 0, 0, 0},
        {1.0f, 1, 1u << 22, 0},
        {-3.25f, 2, 13u << 19, 1},      // 3.25 x 2^21
        {8388607.0f, 23, 8388607, 0},   // largest integer below 2^23
        {2097152.0f, 22, 1u << 22, 0},  // the largest a block's DC can reach
    };
    for (const Case &c : cases) {
        const uint32_t bits = packFloat29(c.value);
        EXPECT_EQ(bits & 31u, c.digits) << c.value;
        EXPECT_EQ((bits >> 5) & 0x7FFFFFu, c.mantissa) << c.value;
        EXPECT_EQ(bits >> 28, c.sign) << c.value;
        EXPECT_EQ(unpackFloat29(bits), c.value);
    }
}

TEST(AudioFloat29, KeepsTwentyThreeBitsOfMantissa) {
    // From 1 up: 23 significant bits; below 1: steps of 2^-23.
    for (float value : {0.1f, -123.456f, 65535.7f, 3.0e-5f}) {
        const float tolerance = std::max(std::fabs(value) * 2.4e-7f, std::ldexp(1.0f, -23));
        EXPECT_NEAR(unpackFloat29(packFloat29(value)), value, tolerance) << value;
    }
    EXPECT_LT(unpackFloat29(packFloat29(1.0e9f)), 8388608.0f);  // out of range is limited
}

// Direct evaluation of X[k] = sum x[j] e^(sign 2 pi i j k / n) in double.
void directTransform(const std::vector<double> &re, const std::vector<double> &im, int sign,
                     std::vector<double> &outRe, std::vector<double> &outIm) {
    const size_t n = re.size();
    outRe.assign(n, 0.0);
    outIm.assign(n, 0.0);
    for (size_t k = 0; k < n; ++k) {
        for (size_t j = 0; j < n; ++j) {
            const double angle = sign * 2.0 * std::numbers::pi * static_cast<double>((j * k) % n) /
                                 static_cast<double>(n);
            outRe[k] += re[j] * std::cos(angle) - im[j] * std::sin(angle);
            outIm[k] += re[j] * std::sin(angle) + im[j] * std::cos(angle);
        }
    }
}

TEST(AudioFft, MatchesTheDirectSumsToSinglePrecision) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    for (uint32_t n : {2u, 16u, 512u, 1024u}) {
        for (int sign : {+1, -1}) {
            std::vector<double> re(n), im(n, 0.0);
            for (double &v : re) v = sample(random);
            if (sign < 0) {
                for (double &v : im) v = sample(random);
            }
            std::vector<double> expectRe, expectIm;
            directTransform(re, im, sign, expectRe, expectIm);

            std::vector<double> tables(fftTableDoubles(n));
            FftTables fft;
            initFftTables(fft, n, tables.data());
            fftTransform(fft, re.data(), im.data(), sign);
            // Single-precision rounding of sums of this size: 2^-24 of the
            // largest value the sums can take.
            const double tolerance = 32768.0 * n * std::ldexp(1.0, -24);
            for (uint32_t k = 0; k < n; ++k) {
                ASSERT_NEAR(re[k], expectRe[k], tolerance) << "n " << n << " k " << k;
                ASSERT_NEAR(im[k], expectIm[k], tolerance) << "n " << n << " k " << k;
            }
        }
    }
}

}  // namespace
