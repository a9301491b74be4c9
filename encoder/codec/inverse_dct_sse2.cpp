// SSE2 kernel of the inverse transform: eight lanes as two registers.
#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include "codec/inverse_dct_kernels.h"
#include "codec/inverse_dct_x86.h"

namespace tavi::codec {
namespace {

// The eight-lane vector type that x86::inverseLanes works on, held as two SSE2 registers of four
// int32 lanes each.
struct Lanes {
    __m128i lo, hi;  // lanes 0-3, 4-7

    static Lanes zero() { return {_mm_setzero_si128(), _mm_setzero_si128()}; }
    static Lanes splat(int32_t v) { return {_mm_set1_epi32(v), _mm_set1_epi32(v)}; }
    Lanes operator+(const Lanes &b) const {
        return {_mm_add_epi32(lo, b.lo), _mm_add_epi32(hi, b.hi)};
    }
    Lanes operator-(const Lanes &b) const {
        return {_mm_sub_epi32(lo, b.lo), _mm_sub_epi32(hi, b.hi)};
    }
    Lanes operator|(const Lanes &b) const { return {_mm_or_si128(lo, b.lo), _mm_or_si128(hi, b.hi)}; }
    Lanes shiftRight8() const { return {_mm_srai_epi32(lo, 8), _mm_srai_epi32(hi, 8)}; }
    bool allZero() const {
        // Compares each 32-bit lane of lo | hi with zero. The byte mask is 0xFFFF only when all
        // eight lanes are zero.
        return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(lo, hi), _mm_setzero_si128())) ==
               0xFFFF;
    }

    // (x * k) >> 11 with x = 2048 * hi + lo: the 16-bit halves (lo, hi) of
    // each lane multiplied by (k, 0) and (0, k).
    static __m128i mulShift(__m128i x, int32_t k) {
        // Puts lo = x & 2047 in each lane's low 16-bit half and x >> 11 (arithmetic) in its high
        // half. madd reads both halves as signed int16.
        const __m128i halves = _mm_or_si128(_mm_and_si128(x, _mm_set1_epi32(2047)),
                                            _mm_slli_epi32(_mm_srai_epi32(x, 11), 16));
        // (k, 0) per lane gives lo * k; k is read as a signed int16, so -5352 works. The (0, k)
        // factor below gives hi * k.
        const __m128i low = _mm_madd_epi16(halves, _mm_set1_epi32(k & 0xFFFF));
        const __m128i high = _mm_madd_epi16(halves, _mm_set1_epi32(static_cast<int32_t>(
                                                        static_cast<uint32_t>(k) << 16)));
        // hi * k + floor(lo * k / 2048) equals floor(x * k / 2048); e.g. x = 5000, k = 2896: 5792
        // + (2617984 >> 11 = 1278) = 7070, the same as 14480000 >> 11.
        return _mm_add_epi32(high, _mm_srai_epi32(low, 11));
    }
    static Lanes mulShift(const Lanes &x, int32_t k) { return {mulShift(x.lo, k), mulShift(x.hi, k)}; }

    // (c * d) >> 11 with d = 2048 * dh + dl, each part below 2^15.
    static __m128i dequantise(__m128i c, const int32_t *dequant) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dequant));
        // c holds the coefficient in the low half and 0 above, so madd gives c * dh. It reads that
        // half as signed int16, which restores the sign that the zero unpack dropped. The floored
        // low part then matches the scalar (c * d) >> 11.
        const __m128i high = _mm_madd_epi16(c, _mm_srli_epi32(d, 11));
        const __m128i low = _mm_madd_epi16(c, _mm_and_si128(d, _mm_set1_epi32(2047)));
        return _mm_add_epi32(high, _mm_srai_epi32(low, 11));
    }
    static Lanes dequantiseRow(const int16_t *coefs, const int32_t *dequant) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(coefs));
        const __m128i zero = _mm_setzero_si128();
        // Unpacking with zero splits the eight int16 coefficients into lanes 0-3 and 4-7, paired
        // with dequant[0..3] and dequant[4..7].
        return {dequantise(_mm_unpacklo_epi16(c, zero), dequant),
                dequantise(_mm_unpackhi_epi16(c, zero), dequant + 4)};
    }
    // Nonzero in the lanes outside (-bound, bound).
    static Lanes outsideBound(const Lanes &d) {
        // Adding the bound shifts small values into [0, 2^18), where keep, which clears the low 18
        // bits, gives 0. E.g. d = 5 becomes 131077, giving 0, while d = 2^17 becomes 2^18, giving
        // a nonzero lane.
        const __m128i bias = _mm_set1_epi32(x86::kDequantBound);
        const __m128i keep = _mm_set1_epi32(~(2 * x86::kDequantBound - 1));
        return {_mm_and_si128(_mm_add_epi32(d.lo, bias), keep),
                _mm_and_si128(_mm_add_epi32(d.hi, bias), keep)};
    }

    // Rounded, transposed back and stored row by row.
    static void storePixels(Lanes m[8], uint8_t pixels[64]) {
        // The same rounding as the scalar kernel: +127, then an arithmetic shift that floors.
        for (int u = 0; u < 8; ++u) m[u] = (m[u] + splat(127)).shiftRight8();
        transpose(m);  // m[v]: lanes are the columns u
        for (int v = 0; v < 8; ++v) m[v].storeLowBytes(pixels + 8 * v);
    }

    void storeLowBytes(uint8_t *out) const {
        const __m128i mask = _mm_set1_epi32(255);
        // Masking to the low byte first keeps values in 0..255, so neither signed packs nor
        // unsigned packus saturates, and each stored byte is the result modulo 256.
        const __m128i words = _mm_packs_epi32(_mm_and_si128(lo, mask), _mm_and_si128(hi, mask));
        // Only the low eight bytes, one row of pixels, are written.
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(words, words));
    }

    static void transpose4(__m128i &a0, __m128i &a1, __m128i &a2, __m128i &a3) {
        // Interleaves pairs of rows, then pairs of pairs, so a0..a3 end as the columns of the
        // original 4x4 block of 32-bit lanes.
        const __m128i t0 = _mm_unpacklo_epi32(a0, a1), t1 = _mm_unpacklo_epi32(a2, a3);
        const __m128i t2 = _mm_unpackhi_epi32(a0, a1), t3 = _mm_unpackhi_epi32(a2, a3);
        a0 = _mm_unpacklo_epi64(t0, t1);
        a1 = _mm_unpackhi_epi64(t0, t1);
        a2 = _mm_unpacklo_epi64(t2, t3);
        a3 = _mm_unpackhi_epi64(t2, t3);
    }
    // Transposes the 8x8 as four 4x4 quarters, each transposed in place, before the off-diagonal
    // quarters are swapped.
    static void transpose(Lanes m[8]) {
        transpose4(m[0].lo, m[1].lo, m[2].lo, m[3].lo);
        transpose4(m[0].hi, m[1].hi, m[2].hi, m[3].hi);
        transpose4(m[4].lo, m[5].lo, m[6].lo, m[7].lo);
        transpose4(m[4].hi, m[5].hi, m[6].hi, m[7].hi);
        // The top-right and bottom-left quarters change places.
        for (int i = 0; i < 4; ++i) {
            const __m128i topRight = m[i].hi;
            m[i].hi = m[i + 4].lo;
            m[i + 4].lo = topRight;
        }
    }
};

}  // namespace

// inverseLanes writes nothing when a coefficient leaves its bound, so only the scalar kernel fills
// pixels then.
void inverseTransformSse2(const int16_t coefs[64], const int32_t dequant[64], uint8_t pixels[64]) {
    if (!x86::inverseLanes<Lanes>(coefs, dequant, pixels))
        inverseTransformScalar(coefs, dequant, pixels);
}

}  // namespace tavi::codec
#endif
