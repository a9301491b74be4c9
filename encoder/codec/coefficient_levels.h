// The bit lengths ("levels") of a quantised block's coefficients that the
// coefficient coding's bit count works from: each coefficient's in raster
// order, the DC's taken as 0, and the largest of each 2x2 square of
// positions (the coding's groups of four are these squares). The plain
// version and an AVX2 version (coefficient_levels_avx2.cpp) give the same.
#pragma once

#include <cstdint>

namespace tavi::codec {

struct CoefficientLevels {
    uint8_t raster[64];  // bit length of |coefs[i]|, raster[0] = 0
    uint8_t square[16];  // square (row / 2) * 4 + column / 2
    uint8_t zeros[16];   // positions of level 0 in each square
};

void coefficientLevelsScalar(const int16_t coefs[64], CoefficientLevels &levels);
#if defined(__x86_64__) || defined(__i386__)
void coefficientLevelsAvx2(const int16_t coefs[64], CoefficientLevels &levels);
#endif

// Sets raster[0] to 0 and fills square[] and zeros[] from raster[].
void squareMaxima(CoefficientLevels &levels);

// The version in use.
void coefficientLevels(const int16_t coefs[64], CoefficientLevels &levels);

}  // namespace tavi::codec
