// SSE2 kernel of the quantisation: 64-bit products from unsigned 32-bit
// multiplies with the sign corrections of two's complement.
#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include "codec/quantise_kernels.h"

namespace tavi::codec {
namespace {

// Signed 64-bit products of the 32-bit values in lanes 0 and 2.
__m128i signedProducts(__m128i a, __m128i b) {
    const __m128i product = _mm_mul_epu32(a, b);
    // a < 0 took a + 2^32 for a: take b * 2^32 off, and likewise for b.
    const __m128i aNegative = _mm_slli_epi64(_mm_srai_epi32(a, 31), 32);
    const __m128i bNegative = _mm_slli_epi64(_mm_srai_epi32(b, 31), 32);
    const __m128i correction = _mm_add_epi64(_mm_and_si128(_mm_slli_epi64(b, 32), aNegative),
                                             _mm_and_si128(_mm_slli_epi64(a, 32), bNegative));
    return _mm_sub_epi64(product, correction);
}

// Four quantised values as 32-bit lanes holding their low 16 bits, sign
// extended.
__m128i quantiseFour(const int32_t *coefs, const int32_t *table) {
    const __m128i round = _mm_set1_epi64x((int64_t{1} << 29) - 1);
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(coefs));
    const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i *>(table));
    // Bits 30 and up of each sum: the low 16 bits are those of the
    // arithmetic shift.
    const __m128i even = _mm_srli_epi64(_mm_add_epi64(signedProducts(c, q), round), 30);
    const __m128i odd = _mm_srli_epi64(
        _mm_add_epi64(signedProducts(_mm_srli_epi64(c, 32), _mm_srli_epi64(q, 32)), round), 30);
    const __m128i lanes = _mm_or_si128(_mm_and_si128(even, _mm_set_epi32(0, -1, 0, -1)),
                                       _mm_slli_epi64(odd, 32));
    return _mm_srai_epi32(_mm_slli_epi32(lanes, 16), 16);
}

}  // namespace

bool quantiseSse2(const int32_t coefs[64], const int32_t table[64], int16_t out[64]) {
    __m128i ac = _mm_setzero_si128();
    for (int i = 0; i < 64; i += 8) {
        const __m128i words =
            _mm_packs_epi32(quantiseFour(coefs + i, table + i), quantiseFour(coefs + i + 4, table + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), words);
        ac = _mm_or_si128(ac, i == 0 ? _mm_slli_si128(_mm_srli_si128(words, 2), 2) : words);
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi16(ac, _mm_setzero_si128())) != 0xFFFF;
}

}  // namespace tavi::codec
#endif
