/*
 * Places the critical-band table on a transform block's bin scale, packs and unpacks the 29-bit
 * float that carries a block's first two coefficients, and maps coded step indices back to
 * quantiser steps.
 */
#include "codec/audio/audio_bands.h"

#include <bit>
#include <cmath>

namespace tavi::audio {

uint32_t audioBandEdges(uint32_t sampleRate, uint32_t channels, uint32_t n,
                        uint32_t (&edges)[kMaxBands + 1]) {
    const uint32_t half = (sampleRate * channels + 1) / 2;
    uint32_t bands = 0;
    while (bands < kMaxBands && kBandStartHz[bands] < half) {
        // Scales each start frequency from 0..half onto bins 0..n/2, rounding down: with half
        // 44100 and n 4096, 1000 Hz lands on bin 1000 x 2048 / 44100 = 46.
        edges[bands] = kBandStartHz[bands] * (n / 2) / half;
        ++bands;
    }
    edges[bands] = n / 2;
    return bands;
}

uint32_t packFloat29(float value) {
    constexpr float kLargest = 8388607.5f;  // just below 2^23
    float magnitude = std::fabs(value);
    if (!(magnitude <= kLargest)) magnitude = kLargest;  // also catches NaN
    // Below 1 the width is 0, so the mantissa is the magnitude times 2^23; otherwise magnitude <
    // 2^digits keeps the truncated mantissa within 23 bits.
    const uint32_t digits = static_cast<uint32_t>(std::bit_width(static_cast<uint32_t>(magnitude)));
    const auto mantissa =
        static_cast<uint32_t>(std::ldexp(magnitude, 23 - static_cast<int>(digits)));
    return digits | (mantissa << 5) | (value < 0.0f ? 1u << 28 : 0u);
}

float unpackFloat29(uint32_t bits) {
    const int digits = static_cast<int>(bits & 31u);
    const float magnitude = std::ldexp(static_cast<float>((bits >> 5) & 0x7FFFFFu), digits - 23);
    return (bits >> 28) & 1u ? -magnitude : magnitude;
}

float stepOfIndex(uint32_t index) {
    return powf(10.0f, static_cast<float>(index) * kStepIndexExponent);
}

}  // namespace tavi::audio
