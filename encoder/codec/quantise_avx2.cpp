// AVX2 kernels of the quantisation: signed 64-bit products of the even and
// the odd lanes; the counting one hands the quantised rows to the bit count
// in registers.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "codec/quantise_kernels.h"

// Headers first: only the code below is compiled for AVX2.
#pragma GCC push_options
#pragma GCC target("avx2")

#include "codec/coefficient_bits_avx2.h"

namespace tavi::codec {
namespace {

// Quantises into out and words[k] (rows 2k and 2k + 1); true when an AC
// coefficient is nonzero.
[[gnu::always_inline]] inline bool quantiseRows(const int32_t coefs[64], const int32_t table[64],
                                                int16_t out[64], __m256i words[4]) {
    const __m256i round = _mm256_set1_epi64x((int64_t{1} << 29) - 1);
    __m256i ac = _mm256_setzero_si256();
#pragma GCC unroll 4
    for (int i = 0; i < 64; i += 16) {
        __m256i lanes[2];
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h) {
            const __m256i c =
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(coefs + i + 8 * h));
            const __m256i q =
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(table + i + 8 * h));
            // Bits 30 and up of each sum: the low 16 bits are those of the
            // arithmetic shift.
            const __m256i even =
                _mm256_srli_epi64(_mm256_add_epi64(_mm256_mul_epi32(c, q), round), 30);
            const __m256i odd = _mm256_srli_epi64(
                _mm256_add_epi64(
                    _mm256_mul_epi32(_mm256_srli_epi64(c, 32), _mm256_srli_epi64(q, 32)), round),
                30);
            const __m256i joined = _mm256_blend_epi32(even, _mm256_slli_epi64(odd, 32), 0xAA);
            lanes[h] = _mm256_srai_epi32(_mm256_slli_epi32(joined, 16), 16);
        }
        // packs works per 128-bit lane: put the quarters back in order.
        const __m256i row = _mm256_permute4x64_epi64(_mm256_packs_epi32(lanes[0], lanes[1]), 0xD8);
        words[i / 16] = row;
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i), row);
        // The DC (word 0) does not count.
        const __m256i notDC =
            _mm256_setr_epi16(0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
        ac = _mm256_or_si256(ac, i == 0 ? _mm256_and_si256(row, notDC) : row);
    }
    return _mm256_testz_si256(ac, ac) == 0;
}

}  // namespace

bool quantiseAvx2(const int32_t coefs[64], const int32_t table[64], int16_t out[64]) {
    __m256i words[4];
    return quantiseRows(coefs, table, out, words);
}

bool quantiseCountAvx2(const int32_t coefs[64], const int32_t table[64], int16_t out[64],
                       uint32_t &bits) {
    __m256i words[4];
    const bool ac = quantiseRows(coefs, table, out, words);
    bits = x86::coefficientBitsOfRows(words);
    return ac;
}

}  // namespace tavi::codec

#pragma GCC pop_options
#endif
