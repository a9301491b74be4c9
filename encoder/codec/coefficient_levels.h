// The coefficient coding's bit count (coefficientBits, coefficient_coding.h)
// works from the levels (bit lengths) of 2x2 squares of positions: the
// coding's groups of four are these squares, and a square's level is the
// bit length of its largest magnitude, the DC's taken as 0. With the number
// of zeros in each square (the DC counted as one) that is all it needs. The
// plain version and an AVX2 version (coefficient_bits_avx2.cpp) give the
// same counts.
#pragma once

#include <cstdint>

namespace tavi::codec {

struct SquareLevels {
    uint8_t level[16];  // square (row / 2) * 4 + column / 2
    uint8_t zeros[16];
};

void squareLevels(const int16_t coefs[64], SquareLevels &squares);

// The number of bits codeCoefficients writes for a block of these squares.
uint32_t levelsBits(const SquareLevels &squares);

// coefficientBits: the plain version and the AVX2 one, and the version in
// use.
uint32_t coefficientBitsScalar(const int16_t coefs[64]);
#if defined(__x86_64__) || defined(__i386__)
uint32_t coefficientBitsAvx2(const int16_t coefs[64]);
#endif
using CoefficientBitsKernel = uint32_t (*)(const int16_t coefs[64]);
CoefficientBitsKernel coefficientBitsKernel();

}  // namespace tavi::codec
