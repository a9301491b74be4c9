// Kernels of the quantisation (quantise.h): out[i] = floor((coefs[i] *
// table[i] + 2^29 - 1) / 2^30) in 64 bits, kept to its low 16 bits; true
// when an AC coefficient (1..63) is nonzero. The SSE2 and AVX2 versions
// give the plain version's results for every input.
#pragma once

#include <cstdint>

#include "codec/simd_level.h"

namespace tavi::codec {

using QuantiseKernel = bool (*)(const int32_t coefs[64], const int32_t table[64], int16_t out[64]);

bool quantiseScalar(const int32_t coefs[64], const int32_t table[64], int16_t out[64]);
#if defined(__x86_64__) || defined(__i386__)
bool quantiseSse2(const int32_t coefs[64], const int32_t table[64], int16_t out[64]);
bool quantiseAvx2(const int32_t coefs[64], const int32_t table[64], int16_t out[64]);
#endif

QuantiseKernel quantiseKernel(SimdLevel level);
QuantiseKernel quantiseKernel();

}  // namespace tavi::codec
