// SSE2 versions of the colour conversion's row kernels (colour_kernels.h):
// pmaddwd weighs the 16-bit channels of two pixels at once, each pixel's
// blue and green in one 32-bit sum and its red (alpha weighing 0) in the
// next; adding the neighbouring sums gives the pixel's.
#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include "intake/colour_kernels.h"

namespace tavi::intake {
namespace {

inline __m128i load(const uint8_t *p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

// The pixels' weighted sums w0 b + w1 g + w2 r, four pixels at a time:
// first and second hold two pixels each as 16-bit channels.
inline __m128i weighted(__m128i first, __m128i second, __m128i weights) {
    const __m128 a = _mm_castsi128_ps(_mm_madd_epi16(first, weights));
    const __m128 b = _mm_castsi128_ps(_mm_madd_epi16(second, weights));
    return _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))),
                         _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))));
}

// 16 bytes from sixteen 32-bit values 0 .. 255, four per register.
inline __m128i packBytes(const __m128i v[4]) {
    return _mm_packus_epi16(_mm_packs_epi32(v[0], v[1]), _mm_packs_epi32(v[2], v[3]));
}

void lumaRow(const uint8_t *pixels, uint32_t count, uint8_t *luma, uint8_t *alpha) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i weights = _mm_setr_epi16(100, 516, 263, 0, 100, 516, 263, 0);
    uint32_t x = 0;
    for (; x + 16 <= count; x += 16) {
        __m128i sums[4], alphas[4];
        for (int k = 0; k < 4; ++k) {
            const __m128i v = load(pixels + 4 * (x + 4 * k));
            const __m128i sum =
                weighted(_mm_unpacklo_epi8(v, zero), _mm_unpackhi_epi8(v, zero), weights);
            sums[k] = _mm_srli_epi32(sum, 10);
            alphas[k] = _mm_srli_epi32(v, 24);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(luma + x),
                         _mm_add_epi8(packBytes(sums), _mm_set1_epi8(16)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(alpha + x), packBytes(alphas));
    }
    kScalarColourKernels.lumaRow(pixels + 4 * x, count - x, luma + x, alpha + x);
}

// The channel sums of the two blocks of the four pixels at upper and lower:
// [b g r a] of the first block, then of the second, 16 bits each.
inline __m128i blockSums(__m128i upper, __m128i lower) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i left = _mm_add_epi16(_mm_unpacklo_epi8(upper, zero),  // pixels 0, 1
                                       _mm_unpacklo_epi8(lower, zero));
    const __m128i right = _mm_add_epi16(_mm_unpackhi_epi8(upper, zero),  // pixels 2, 3
                                        _mm_unpackhi_epi8(lower, zero));
    return _mm_add_epi16(_mm_unpacklo_epi64(left, right), _mm_unpackhi_epi64(left, right));
}

// x / 4096 + 128, the division truncating toward zero.
inline __m128i chromaOfSum(__m128i x) {
    const __m128i bias = _mm_srli_epi32(_mm_srai_epi32(x, 31), 20);  // 4095 below zero
    return _mm_add_epi32(_mm_srai_epi32(_mm_add_epi32(x, bias), 12), _mm_set1_epi32(128));
}

void chromaRow(const uint8_t *upper, const uint8_t *lower, uint32_t count, uint8_t *cr,
               uint8_t *cb) {
    const __m128i crWeights = _mm_setr_epi16(-73, -377, 450, 0, -73, -377, 450, 0);
    const __m128i cbWeights = _mm_setr_epi16(450, -298, -152, 0, 450, -298, -152, 0);
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m128i values[4];  // Cr of blocks 0-3 and 4-7, then Cb of the same
        for (int k = 0; k < 2; ++k) {
            const uint8_t *u = upper + 8 * (i + 4 * k), *l = lower + 8 * (i + 4 * k);
            const __m128i first = blockSums(load(u), load(l));
            const __m128i second = blockSums(load(u + 16), load(l + 16));
            values[k] = chromaOfSum(weighted(first, second, crWeights));
            values[2 + k] = chromaOfSum(weighted(first, second, cbWeights));
        }
        const __m128i bytes = packBytes(values);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(cr + i), bytes);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(cb + i), _mm_srli_si128(bytes, 8));
    }
    kScalarColourKernels.chromaRow(upper + 8 * i, lower + 8 * i, count - i, cr + i, cb + i);
}

}  // namespace

const ColourKernels kSse2ColourKernels = {lumaRow, chromaRow};

}  // namespace tavi::intake
#endif
