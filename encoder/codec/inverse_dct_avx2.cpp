// AVX2 kernel of the inverse transform: eight lanes in one register.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "codec/inverse_dct_kernels.h"

// Library headers first: only the code below is compiled for AVX2. The
// shared transform template comes after the switch, so that its
// instantiation here is AVX2 code as well (a template takes the target of
// its definition).
#pragma GCC push_options
#pragma GCC target("avx2")

#include "codec/inverse_dct_x86.h"

namespace tavi::codec {
namespace {

constexpr uint8_t X = 0x80;  // a byte shuffle's zero

struct Lanes {
    __m256i v;

    static Lanes zero() { return {_mm256_setzero_si256()}; }
    Lanes operator+(const Lanes &b) const { return {_mm256_add_epi32(v, b.v)}; }
    Lanes operator-(const Lanes &b) const { return {_mm256_sub_epi32(v, b.v)}; }
    Lanes operator|(const Lanes &b) const { return {_mm256_or_si256(v, b.v)}; }
    bool allZero() const { return _mm256_testz_si256(v, v) != 0; }

    // (x * k) >> 11: the 64-bit products of the even and the odd lanes,
    // bits 11 to 42 of each put in its lane.
    static Lanes mulShift(const Lanes &x, int32_t k) {
        const __m256i factor = _mm256_set1_epi32(k);
        const __m256i even = _mm256_srli_epi64(_mm256_mul_epi32(x.v, factor), 11);
        const __m256i odd =
            _mm256_slli_epi64(_mm256_mul_epi32(_mm256_srli_epi64(x.v, 32), factor), 21);
        return {_mm256_blend_epi32(even, odd, 0xAA)};
    }

    // (c * d) >> 11 with d = 2048 * dh + dl, each part below 2^15: the
    // 16-bit pairs (c, 0) multiplied by (dh, 0) and (dl, 0).
    static Lanes dequantiseRow(const int16_t *coefs, const int32_t *dequant) {
        const __m256i c = _mm256_cvtepu16_epi32(
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(coefs)));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(dequant));
        const __m256i high = _mm256_madd_epi16(c, _mm256_srli_epi32(d, 11));
        const __m256i low = _mm256_madd_epi16(c, _mm256_and_si256(d, _mm256_set1_epi32(2047)));
        return {_mm256_add_epi32(high, _mm256_srai_epi32(low, 11))};
    }
    static Lanes outsideBound(const Lanes &d) {
        return {_mm256_and_si256(_mm256_add_epi32(d.v, _mm256_set1_epi32(x86::kDequantBound)),
                                 _mm256_set1_epi32(~(2 * x86::kDequantBound - 1)))};
    }

    // Byte 1 of x + 127 is the low byte of (x + 127) >> 8. Byte shuffles take
    // it from columns u and u + 4 into byte 4v + u % 4 of their halves (each
    // 128-bit lane holds rows v and v + 4), the halves are joined row by row
    // and the 128-bit lanes put in order.
    static void storePixels(Lanes m[8], uint8_t pixels[64]) {
        alignas(32) static constexpr uint8_t kPlace[4][32] = {
            {1, X, X, X, 5, X, X, X, 9, X, X, X, 13, X, X, X, 1, X, X, X, 5, X, X, X, 9, X, X, X, 13, X, X, X},
            {X, 1, X, X, X, 5, X, X, X, 9, X, X, X, 13, X, X, X, 1, X, X, X, 5, X, X, X, 9, X, X, X, 13, X, X},
            {X, X, 1, X, X, X, 5, X, X, X, 9, X, X, X, 13, X, X, X, 1, X, X, X, 5, X, X, X, 9, X, X, X, 13, X},
            {X, X, X, 1, X, X, X, 5, X, X, X, 9, X, X, X, 13, X, X, X, 1, X, X, X, 5, X, X, X, 9, X, X, X, 13}};
        const __m256i round = _mm256_set1_epi32(127);
        __m256i half[2];
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h) {
            __m256i joined = _mm256_setzero_si256();
#pragma GCC unroll 4
            for (int u = 0; u < 4; ++u)
                joined = _mm256_or_si256(
                    joined, _mm256_shuffle_epi8(_mm256_add_epi32(m[4 * h + u].v, round),
                                                _mm256_load_si256(reinterpret_cast<const __m256i *>(kPlace[u]))));
            half[h] = joined;
        }
        const __m256i upper = _mm256_unpacklo_epi32(half[0], half[1]);  // rows 0, 1 | 4, 5
        const __m256i lower = _mm256_unpackhi_epi32(half[0], half[1]);  // rows 2, 3 | 6, 7
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(pixels),
                            _mm256_permute2x128_si256(upper, lower, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(pixels + 32),
                            _mm256_permute2x128_si256(upper, lower, 0x31));
    }

    static void transpose(Lanes m[8]) {
        __m256i t[8], u[8];
#pragma GCC unroll 4
        for (int i = 0; i < 8; i += 2) {
            t[i] = _mm256_unpacklo_epi32(m[i].v, m[i + 1].v);
            t[i + 1] = _mm256_unpackhi_epi32(m[i].v, m[i + 1].v);
        }
#pragma GCC unroll 2
        for (int i = 0; i < 8; i += 4) {
            u[i] = _mm256_unpacklo_epi64(t[i], t[i + 2]);
            u[i + 1] = _mm256_unpackhi_epi64(t[i], t[i + 2]);
            u[i + 2] = _mm256_unpacklo_epi64(t[i + 1], t[i + 3]);
            u[i + 3] = _mm256_unpackhi_epi64(t[i + 1], t[i + 3]);
        }
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            m[i].v = _mm256_permute2x128_si256(u[i], u[i + 4], 0x20);
            m[i + 4].v = _mm256_permute2x128_si256(u[i], u[i + 4], 0x31);
        }
    }
};

}  // namespace

void inverseTransformAvx2(const int16_t coefs[64], const int32_t dequant[64], uint8_t pixels[64]) {
    if (!x86::inverseLanes<Lanes>(coefs, dequant, pixels))
        inverseTransformScalar(coefs, dequant, pixels);
}

}  // namespace tavi::codec

#pragma GCC pop_options
#endif
