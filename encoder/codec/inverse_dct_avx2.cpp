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

struct Lanes {
    __m256i v;

    static Lanes zero() { return {_mm256_setzero_si256()}; }
    static Lanes splat(int32_t x) { return {_mm256_set1_epi32(x)}; }
    Lanes operator+(const Lanes &b) const { return {_mm256_add_epi32(v, b.v)}; }
    Lanes operator-(const Lanes &b) const { return {_mm256_sub_epi32(v, b.v)}; }
    Lanes operator|(const Lanes &b) const { return {_mm256_or_si256(v, b.v)}; }
    Lanes shiftRight8() const { return {_mm256_srai_epi32(v, 8)}; }
    bool allZero() const { return _mm256_testz_si256(v, v) != 0; }

    // (x * k) >> 11 with x = 2048 * hi + lo (see inverse_dct_sse2.cpp).
    static Lanes mulShift(const Lanes &x, int32_t k) {
        const __m256i halves =
            _mm256_or_si256(_mm256_and_si256(x.v, _mm256_set1_epi32(2047)),
                            _mm256_slli_epi32(_mm256_srai_epi32(x.v, 11), 16));
        const __m256i low = _mm256_madd_epi16(halves, _mm256_set1_epi32(k & 0xFFFF));
        const __m256i high = _mm256_madd_epi16(
            halves, _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(k) << 16)));
        return {_mm256_add_epi32(high, _mm256_srai_epi32(low, 11))};
    }

    // (c * d) >> 11 with d = 2048 * dh + dl.
    static Lanes dequantiseRow(const int16_t *coefs, const int32_t *dequant) {
        const __m256i c = _mm256_cvtepi16_epi32(
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(coefs)));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(dequant));
        const __m256i high = _mm256_mullo_epi32(c, _mm256_srli_epi32(d, 11));
        const __m256i low = _mm256_mullo_epi32(c, _mm256_and_si256(d, _mm256_set1_epi32(2047)));
        return {_mm256_add_epi32(high, _mm256_srai_epi32(low, 11))};
    }
    static Lanes outsideBound(const Lanes &d) {
        return {_mm256_and_si256(_mm256_add_epi32(d.v, _mm256_set1_epi32(x86::kDequantBound)),
                                 _mm256_set1_epi32(~(2 * x86::kDequantBound - 1)))};
    }

    void storeLowBytes(uint8_t *out) const {
        const __m256i bytes = _mm256_and_si256(v, _mm256_set1_epi32(255));
        const __m256i words = _mm256_packs_epi32(bytes, bytes);
        const __m256i packed = _mm256_packus_epi16(words, words);
        const __m128i joined = _mm_unpacklo_epi32(_mm256_castsi256_si128(packed),
                                                  _mm256_extracti128_si256(packed, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out), joined);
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
