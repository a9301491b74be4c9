// SSE2 pieces shared by the SSE2 and AVX2 kernels of block_sad.h.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace tavi::video::x86 {

// Rows y and y + 1 of an 8-pixel-wide block in one register.
inline __m128i twoRows(const uint8_t *p, ptrdiff_t stride) {
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p + stride)));
}

// The sum of the two 64-bit halves (sums of absolute differences).
inline int32_t horizontalSum(__m128i sums) {
    return _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
}

inline int32_t sad8x8(const uint8_t *a, ptrdiff_t aStride, const uint8_t *b, ptrdiff_t bStride) {
    __m128i sum = _mm_setzero_si128();
    for (int y = 0; y < 8; y += 2, a += 2 * aStride, b += 2 * bStride)
        sum = _mm_add_epi32(sum, _mm_sad_epu8(twoRows(a, aStride), twoRows(b, bStride)));
    return horizontalSum(sum);
}

// A source block held in registers, compared with many reference blocks.
class SourceRows {
public:
    SourceRows(const uint8_t *src, ptrdiff_t stride) {
        for (int i = 0; i < 4; ++i) rows_[i] = twoRows(src + 2 * i * stride, stride);
    }
    int32_t sadTo(const uint8_t *ref, ptrdiff_t stride) const {
        __m128i sum = _mm_sad_epu8(rows_[0], twoRows(ref, stride));
        sum = _mm_add_epi32(sum, _mm_sad_epu8(rows_[1], twoRows(ref + 2 * stride, stride)));
        sum = _mm_add_epi32(sum, _mm_sad_epu8(rows_[2], twoRows(ref + 4 * stride, stride)));
        sum = _mm_add_epi32(sum, _mm_sad_epu8(rows_[3], twoRows(ref + 6 * stride, stride)));
        return horizontalSum(sum);
    }

private:
    __m128i rows_[4];
};

}  // namespace tavi::video::x86
