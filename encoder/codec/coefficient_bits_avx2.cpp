// AVX2 version of the coefficient bit count (coefficient_levels.h).
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "codec/coefficient_levels.h"

// Library headers first: only the code below is compiled for AVX2, the
// shared count included after the switch.
#pragma GCC push_options
#pragma GCC target("avx2")

#include "codec/coefficient_bits_avx2.h"

namespace tavi::codec {

uint32_t coefficientBitsAvx2(const int16_t coefs[64]) {
    __m256i rows[4];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k)
        rows[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(coefs + 16 * k));
    return x86::coefficientBitsOfRows(rows);
}

}  // namespace tavi::codec

#pragma GCC pop_options
#endif
