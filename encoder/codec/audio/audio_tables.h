// Fixed tables of the audio block coder: critical bands, the threshold in
// quiet, the spreading of masking between bands and the run lengths.
#pragma once

#include <cstdint>

namespace tavi::audio {

constexpr uint32_t kMaxBands = 25;

// Start frequency of each critical band in Hz.
inline constexpr uint32_t kBandStartHz[kMaxBands] = {
    0,    100,  200,  300,  400,  510,  630,  770,  920,  1080, 1270,  1480, 1720,
    2000, 2320, 2700, 3150, 3700, 4400, 5300, 6400, 7700, 9500, 12000, 15500};

// Threshold in quiet per band as a power factor: 10^(dB/10) of
// 60 30 26 24 18 12 10 8 7 5 4 3 2 1 1 1 2 4 8 10 15 17 19 20 30 dB.
inline constexpr float kQuietFactor[kMaxBands] = {
    1000000.0f,  1000.0f,     398.107178f, 251.188644f, 63.0957336f, 15.8489323f, 10.0f,
    6.30957365f, 5.01187229f, 3.1622777f,  2.51188636f, 1.99526227f, 1.58489323f, 1.25892544f,
    1.25892544f, 1.25892544f, 1.58489323f, 2.51188636f, 6.30957365f, 10.0f,       31.622776f,
    50.1187248f, 79.4328232f, 100.0f,      1000.0f};

// Weight with which energy in one band masks a band `distance` bands above it
// (negative distances mask downwards).
inline float spreadingWeight(int distance) {
    static constexpr float kWeights[11] = {3.8e-6f,  0.0010497f, 0.13477009f, 1.0f,
                                           0.07875f, 0.0146941f, 0.0052495f,  0.0005273f,
                                           5.07e-5f, 4.8e-6f,    4.0e-7f};
    if (distance < -3 || distance > 7) return 0.0f;
    return kWeights[distance + 3];
}

// Groups of 8 coefficients covered by each run code.
inline constexpr uint32_t kRunGroups[16] = {2,  3,  4,  5,  6,  8,  9,  10,
                                            11, 12, 13, 14, 15, 16, 32, 64};

constexpr uint32_t kGroupSize = 8;
constexpr uint32_t kFloatBits = 29;  // width of the two coded DC/Nyquist values
constexpr uint32_t kStepIndexBits = 8;
constexpr uint32_t kWidthBits = 4;
constexpr uint32_t kRunCodeBits = 4;
constexpr int32_t kMaxQuantised = 32767;

// Step index -> quantiser step: 10^(index * 0.0664).
inline constexpr float kStepIndexExponent = 0.0664f;
// 1 / 0.664: a band step in decibels times this gives its index.
inline constexpr double kDecibelsToStepIndex = 1.506024096385542;

}  // namespace tavi::audio
