// SSE2 version of the pattern coding: two rows per register. A pixel takes
// the second colour unless its distance to the first, |x - c0| from two
// saturating differences, is the smaller one.
#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include <cstdint>

#include "video/pattern_block.h"

namespace tavi::video {

PatternCoding codePatternSse2(const uint8_t *src, ptrdiff_t srcStride, unsigned param, uint8_t *dst,
                              ptrdiff_t dstStride) {
    const int c0 = param & 255, c1 = param >> 8 & 255;
    const __m128i first = _mm_set1_epi8(static_cast<char>(c0));
    const __m128i second = _mm_set1_epi8(static_cast<char>(c1));
    __m128i pairs[4];
    for (int k = 0; k < 4; ++k)
        pairs[k] = _mm_unpacklo_epi64(
            _mm_loadl_epi64(reinterpret_cast<const __m128i *>(src + 2 * k * srcStride)),
            _mm_loadl_epi64(reinterpret_cast<const __m128i *>(src + (2 * k + 1) * srcStride)));
    uint64_t mask = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i x = pairs[k];
        const __m128i d0 = _mm_or_si128(_mm_subs_epu8(x, first), _mm_subs_epu8(first, x));
        const __m128i d1 = _mm_or_si128(_mm_subs_epu8(x, second), _mm_subs_epu8(second, x));
        // d1 <= d0: the second colour.
        const __m128i takesSecond = _mm_cmpeq_epi8(_mm_subs_epu8(d1, d0), _mm_setzero_si128());
        const __m128i recon =
            _mm_or_si128(_mm_and_si128(takesSecond, second), _mm_andnot_si128(takesSecond, first));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(dst + 2 * k * dstStride), recon);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(dst + (2 * k + 1) * dstStride),
                         _mm_unpackhi_epi64(recon, recon));
        mask |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(takesSecond))} << (16 * k);
    }
    return patternFromMask(mask, c0, c1);
}

}  // namespace tavi::video
#endif
