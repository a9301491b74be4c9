// AVX2 versions of the colour conversion's row kernels (colour_kernels.h),
// the SSE2 method (colour_kernels_sse2.cpp) eight pixels at a time. Most
// AVX2 instructions work within each 128-bit half, so pixels 0-3 stay in
// the low half and 4-7 in the high half until the bytes are packed.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "intake/colour_kernels.h"

// Headers first: only the code below is compiled for AVX2.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace tavi::intake {
namespace {

inline __m256i load(const uint8_t *p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

// The pixels' weighted sums w0 b + w1 g + w2 r: first and second hold two
// pixels in each half as 16-bit channels, the sums come as [first's two,
// second's two] in each half.
inline __m256i weighted(__m256i first, __m256i second, __m256i weights) {
    const __m256 a = _mm256_castsi256_ps(_mm256_madd_epi16(first, weights));
    const __m256 b = _mm256_castsi256_ps(_mm256_madd_epi16(second, weights));
    return _mm256_add_epi32(_mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))),
                            _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))));
}

// 16 bytes from sixteen 32-bit values 0 .. 255 in order, eight per register.
inline __m128i packBytes(__m256i a, __m256i b) {
    // The 16-bit pack gives [a0-3 b0-3 | a4-7 b4-7]; the middle quarters swap.
    const __m256i words =
        _mm256_permute4x64_epi64(_mm256_packs_epi32(a, b), _MM_SHUFFLE(3, 1, 2, 0));
    return _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
}

void lumaRow(const uint8_t *pixels, uint32_t count, uint8_t *luma, uint8_t *alpha) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i weights =
        _mm256_setr_epi16(100, 516, 263, 0, 100, 516, 263, 0, 100, 516, 263, 0, 100, 516, 263, 0);
    uint32_t x = 0;
    for (; x + 16 <= count; x += 16) {
        __m256i sums[2], alphas[2];
        for (int k = 0; k < 2; ++k) {
            const __m256i v = load(pixels + 4 * (x + 8 * k));
            const __m256i sum =
                weighted(_mm256_unpacklo_epi8(v, zero), _mm256_unpackhi_epi8(v, zero), weights);
            sums[k] = _mm256_srli_epi32(sum, 10);
            alphas[k] = _mm256_srli_epi32(v, 24);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(luma + x),
                         _mm_add_epi8(packBytes(sums[0], sums[1]), _mm_set1_epi8(16)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(alpha + x), packBytes(alphas[0], alphas[1]));
    }
    kScalarColourKernels.lumaRow(pixels + 4 * x, count - x, luma + x, alpha + x);
}

// The channel sums of the blocks of the eight pixels at upper and lower:
// [b g r a] of blocks 0 and 1 in the low half, of 2 and 3 in the high half.
inline __m256i blockSums(__m256i upper, __m256i lower) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i left = _mm256_add_epi16(_mm256_unpacklo_epi8(upper, zero),  // pixels 0, 1
                                          _mm256_unpacklo_epi8(lower, zero));
    const __m256i right = _mm256_add_epi16(_mm256_unpackhi_epi8(upper, zero),  // pixels 2, 3
                                           _mm256_unpackhi_epi8(lower, zero));
    return _mm256_add_epi16(_mm256_unpacklo_epi64(left, right), _mm256_unpackhi_epi64(left, right));
}

// x / 4096 + 128, the division truncating toward zero.
inline __m256i chromaOfSum(__m256i x) {
    const __m256i bias = _mm256_srli_epi32(_mm256_srai_epi32(x, 31), 20);  // 4095 below zero
    return _mm256_add_epi32(_mm256_srai_epi32(_mm256_add_epi32(x, bias), 12),
                            _mm256_set1_epi32(128));
}

// The sums of blocks 0-3 (first) and 4-7 (second) in order: weighted gives
// [0 1 4 5 | 2 3 6 7].
inline __m256i chromaOfBlocks(__m256i first, __m256i second, __m256i weights) {
    return chromaOfSum(
        _mm256_permute4x64_epi64(weighted(first, second, weights), _MM_SHUFFLE(3, 1, 2, 0)));
}

void chromaRow(const uint8_t *upper, const uint8_t *lower, uint32_t count, uint8_t *cr,
               uint8_t *cb) {
    const __m256i crWeights = _mm256_setr_epi16(-73, -377, 450, 0, -73, -377, 450, 0, -73, -377,
                                                450, 0, -73, -377, 450, 0);
    const __m256i cbWeights = _mm256_setr_epi16(450, -298, -152, 0, 450, -298, -152, 0, 450, -298,
                                                -152, 0, 450, -298, -152, 0);
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const uint8_t *u = upper + 8 * i, *l = lower + 8 * i;
        const __m256i first = blockSums(load(u), load(l));
        const __m256i second = blockSums(load(u + 32), load(l + 32));
        const __m128i bytes = packBytes(chromaOfBlocks(first, second, crWeights),
                                        chromaOfBlocks(first, second, cbWeights));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(cr + i), bytes);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(cb + i), _mm_srli_si128(bytes, 8));
    }
    kScalarColourKernels.chromaRow(upper + 8 * i, lower + 8 * i, count - i, cr + i, cb + i);
}

}  // namespace
}  // namespace tavi::intake

#pragma GCC pop_options

namespace tavi::intake {

const ColourKernels kAvx2ColourKernels = {lumaRow, chromaRow};

}  // namespace tavi::intake
#endif
