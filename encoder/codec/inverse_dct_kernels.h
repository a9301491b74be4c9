// Kernels of the inverse transform (dct.h): dequantise 64 coefficients with
// one dequantisation table row and transform them back into 64 pixels
// (raster order, modulo 256). The SSE2 and AVX2 versions give the plain
// version's results for every input.
#pragma once

#include <cstdint>

#include "codec/simd_level.h"

namespace tavi::codec {

using InverseTransform = void (*)(const int16_t coefs[64], const int32_t dequant[64],
                                  uint8_t pixels[64]);

void inverseTransformScalar(const int16_t coefs[64], const int32_t dequant[64],
                            uint8_t pixels[64]);
#if defined(__x86_64__) || defined(__i386__)
void inverseTransformSse2(const int16_t coefs[64], const int32_t dequant[64], uint8_t pixels[64]);
void inverseTransformAvx2(const int16_t coefs[64], const int32_t dequant[64], uint8_t pixels[64]);
#endif

// The kernel of a level (the best the processor has when it lacks that
// level), and the one in use.
InverseTransform inverseTransform(SimdLevel level);
InverseTransform inverseTransform();

}  // namespace tavi::codec
