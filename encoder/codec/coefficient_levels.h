// The bit lengths ("levels") of a quantised block's coefficients that the
// coefficient coding's bit count works from: each coefficient's in raster
// order, the DC's taken as 0, and the largest of each 2x2 square of
// positions (the coding's groups of four are these squares), and the bit
// count from them. The plain count goes through the levels; the AVX2 one
// (coefficient_bits_avx2.cpp) finds the same from each square's largest
// magnitude and number of zeros.
#pragma once

#include <cstdint>

namespace tavi::codec {

struct CoefficientLevels {
    uint8_t raster[64];  // bit length of |coefs[i]|, raster[0] = 0
    uint8_t square[16];  // square (row / 2) * 4 + column / 2
    uint8_t zeros[16];   // positions of level 0 in each square
};

void coefficientLevels(const int16_t coefs[64], CoefficientLevels &levels);

// Sets raster[0] to 0 and fills square[] and zeros[] from raster[].
void squareMaxima(CoefficientLevels &levels);

// The number of bits codeCoefficients writes for a block of these levels.
uint32_t levelsBits(const CoefficientLevels &levels);

// coefficientBits (coefficient_coding.h): the plain version and the AVX2
// one, and the version in use.
uint32_t coefficientBitsScalar(const int16_t coefs[64]);
#if defined(__x86_64__) || defined(__i386__)
uint32_t coefficientBitsAvx2(const int16_t coefs[64]);
#endif
using CoefficientBitsKernel = uint32_t (*)(const int16_t coefs[64]);
CoefficientBitsKernel coefficientBitsKernel();

}  // namespace tavi::codec
