// AVX2 version of the pattern coding: four rows per register, compared as in
// the SSE2 version.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstdint>

#include "video/pattern_block.h"

// Library headers first: only the code below is compiled for AVX2.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace tavi::video {

PatternCoding codePatternAvx2(const uint8_t *src, ptrdiff_t srcStride, unsigned param, uint8_t *dst,
                              ptrdiff_t dstStride) {
    const int c0 = param & 255, c1 = param >> 8 & 255;
    const __m256i first = _mm256_set1_epi8(static_cast<char>(c0));
    const __m256i second = _mm256_set1_epi8(static_cast<char>(c1));
    // Loads one row's 8 bytes through memcpy, so src needs no alignment.
    const auto row = [&](int y) {
        long long bytes;
        __builtin_memcpy(&bytes, src + y * srcStride, 8);
        return bytes;
    };
    // Row 0 sits in the lowest 64 bits, so byte k of quads[h] is row 4h + k / 8, column k % 8. Its
    // movemask bit, shifted by 32h, lands at 8 * row + column, as patternFromMask expects.
    const __m256i quads[2] = {_mm256_setr_epi64x(row(0), row(1), row(2), row(3)),
                              _mm256_setr_epi64x(row(4), row(5), row(6), row(7))};
    uint64_t mask = 0;
    for (int h = 0; h < 2; ++h) {
        const __m256i x = quads[h];
        // For each byte, one saturating difference is zero and the other is the distance, so the
        // OR is |x - c|. Example: x 15, c 10 gives 5 | 0 = 5.
        const __m256i d0 = _mm256_or_si256(_mm256_subs_epu8(x, first), _mm256_subs_epu8(first, x));
        const __m256i d1 =
            _mm256_or_si256(_mm256_subs_epu8(x, second), _mm256_subs_epu8(second, x));
        // d1 <= d0: the second colour.
        const __m256i takesSecond =
            _mm256_cmpeq_epi8(_mm256_subs_epu8(d1, d0), _mm256_setzero_si256());
        // blendv takes the second colour wherever takesSecond holds 0xFF bytes.
        const __m256i recon = _mm256_blendv_epi8(first, second, takesSecond);
        // A stride of 8 means the four rows are contiguous, so one 32-byte store writes them all.
        if (dstStride == 8) {
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + 32 * h), recon);
        } else {
            // The low lane holds rows 4h and 4h + 1, the high lane the next two. unpackhi moves
            // each lane's second row down so a 64-bit store can write it.
            const __m128i low = _mm256_castsi256_si128(recon),
                          high = _mm256_extracti128_si256(recon, 1);
            uint8_t *out = dst + 4 * h * dstStride;
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out), low);
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out + dstStride),
                             _mm_unpackhi_epi64(low, low));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out + 2 * dstStride), high);
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out + 3 * dstStride),
                             _mm_unpackhi_epi64(high, high));
        }
        // Cast to uint32_t before widening, so a set top bit is not sign-extended into the other
        // half's 32 bits.
        mask |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(takesSecond))} << (32 * h);
    }
    // Inverts the rows and swaps the colours when fewer than 32 pixels take the first colour.
    return patternFromMask(mask, c0, c1);
}

}  // namespace tavi::video

#pragma GCC pop_options
#endif
