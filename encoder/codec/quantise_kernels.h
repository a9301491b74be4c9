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

// The quantisation that also counts the bits codeCoefficients writes for
// out (coefficientBits). The SSE2 version is the SSE2 quantisation with the
// plain count; the AVX2 one counts on the quantised values in its
// registers.
using QuantiseCountKernel = bool (*)(const int32_t coefs[64], const int32_t table[64],
                                     int16_t out[64], uint32_t &bits);

bool quantiseCountScalar(const int32_t coefs[64], const int32_t table[64], int16_t out[64],
                         uint32_t &bits);
#if defined(__x86_64__) || defined(__i386__)
bool quantiseCountSse2(const int32_t coefs[64], const int32_t table[64], int16_t out[64],
                       uint32_t &bits);
bool quantiseCountAvx2(const int32_t coefs[64], const int32_t table[64], int16_t out[64],
                       uint32_t &bits);
#endif

QuantiseCountKernel quantiseCountKernel(SimdLevel level);
QuantiseCountKernel quantiseCountKernel();

}  // namespace tavi::codec
