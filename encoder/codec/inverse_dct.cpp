/*
 * Reconstructs blocks exactly as the decoder does. Each coefficient is dequantised as (coef *
 * dequant) >> 11, then a column pass and a row pass of the butterfly run in 64 bits, and each
 * result becomes the byte (x + 127) >> 8. inverseTransform picks the scalar, SSE2 or AVX2 kernel
 * once per process from the SIMD level. Put and Add run that kernel into a local 64-byte block,
 * then copy it out or add it to the prediction. The Intra and Inter wrappers choose the
 * dequantisation row by the low four bits of q.
 */
#include <algorithm>
#include <cstring>

#include "codec/dct.h"
#include "codec/inverse_dct_kernels.h"
#include "codec/quant_tables.h"

namespace tavi::codec {
namespace {

// Held in 64 bits throughout: coefficients read from a hostile stream can
// drive the sums beyond 32 bits, and for every coded block the results equal
// those of 32-bit arithmetic.
constexpr int64_t K1 = 2896;
constexpr int64_t K2 = 2217;
constexpr int64_t K3 = 3784;
constexpr int64_t K4 = -5352;

inline int64_t mul(int64_t value, int64_t k) {
    return (value * k) >> 11;
}

// The butterfly on d0..d7; writes out[0..7] step apart.
inline void butterfly(const int64_t d[8], int64_t *out, int step) {
    // The even outputs come from d[0], d[2], d[4] and d[6]; the odd part below uses d[1], d[3],
    // d[5] and d[7].
    const int64_t a0 = d[0] + d[4], a1 = d[0] - d[4], a2 = d[2] + d[6];
    const int64_t a3 = mul(d[2] - d[6], K1) - a2;
    const int64_t e0 = a0 + a2, e3 = a0 - a2, e1 = a1 + a3, e2 = a1 - a3;
    const int64_t s = d[3] + d[5], t = d[5] - d[3], g = d[1] + d[7], h = d[1] - d[7];
    const int64_t b0 = g + s;
    const int64_t b1 = mul(t + h, K3);
    const int64_t b2 = mul(t, K4) - b0 + b1;
    const int64_t b3 = mul(g - s, K1) - b2;
    const int64_t b4 = mul(h, K2) - b1 + b3;
    out[0 * step] = e0 + b0;
    out[7 * step] = e0 - b0;
    out[1 * step] = e1 + b2;
    out[6 * step] = e1 - b2;
    out[2 * step] = e2 + b3;
    out[5 * step] = e2 - b3;
    out[4 * step] = e3 + b4;
    out[3 * step] = e3 - b4;
}

}  // namespace

// Dequantises and transforms; pixels[i] receives the result modulo 256.
void inverseTransformScalar(const int16_t coefs[64], const int32_t dequant[64],
                            uint8_t pixels[64]) {
    int64_t work[64];
    for (int u = 0; u < 8; ++u) {
        int64_t d[8];
        bool acZero = true;
        for (int v = 0; v < 8; ++v) {
            // Column u, row v: the int16 coefficient times the int32 table entry is formed in 64
            // bits, then floored by the shift.
            d[v] = (int64_t{coefs[v * 8 + u]} * dequant[v * 8 + u]) >> 11;
            // Only the raw AC coefficients decide. With d[1..7] all zero, the butterfly gives d[0]
            // at every output (a2, a3 and every b term are 0), so the shortcut below yields the
            // same values.
            if (v > 0 && coefs[v * 8 + u] != 0) acZero = false;
        }
        if (acZero) {
            for (int v = 0; v < 8; ++v) work[v * 8 + u] = d[0];
        } else {
            butterfly(d, work + u, 8);
        }
    }
    for (int v = 0; v < 8; ++v) {
        int64_t out[8];
        butterfly(work + v * 8, out, 1);
        // Rounds by +127 then floors, and the cast keeps the low byte; e.g. out = -300 gives -173
        // >> 8 = -1, stored as 255.
        for (int u = 0; u < 8; ++u) pixels[v * 8 + u] = static_cast<uint8_t>((out[u] + 127) >> 8);
    }
}

InverseTransform inverseTransform(SimdLevel level) {
    return kernelFor(level, inverseTransformScalar, TAVI_X86(inverseTransformSse2),
                     TAVI_X86(inverseTransformAvx2));
}

InverseTransform inverseTransform() {
    // Chosen on the first call (static initialisation is thread-safe); every later call returns
    // the same pointer.
    static const InverseTransform active = inverseTransform(simdLevel());
    return active;
}

namespace {

void inverse(const int16_t coefs[64], const int32_t dequant[64], uint8_t pixels[64]) {
    inverseTransform()(coefs, dequant, pixels);
}

}  // namespace

void inverseDCTPut(uint8_t *dst, ptrdiff_t stride, const int16_t coefs[64],
                   const int32_t dequant[64]) {
    uint8_t pixels[64];
    inverse(coefs, dequant, pixels);
    // Copies eight bytes per row, so dst needs 8 writable bytes in each of 8 rows, stride apart.
    for (int y = 0; y < 8; ++y, dst += stride) std::memcpy(dst, pixels + 8 * y, 8);
}

void inverseDCTAdd(uint8_t *dst, ptrdiff_t dstStride, const uint8_t *pred, ptrdiff_t predStride,
                   const int16_t coefs[64], const int32_t dequant[64]) {
    uint8_t pixels[64];
    inverse(coefs, dequant, pixels);
    // Eight bytes at a time, each modulo 256: the low seven bits of every
    // byte are added apart from the top bits, which are then put back.
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kTop = 0x8080808080808080ull;
    for (int y = 0; y < 8; ++y, dst += dstStride, pred += predStride) {
        uint64_t a, b;
        // Each row of pred is read before the same row of dst is written, which is why dst may
        // equal pred.
        std::memcpy(&a, pred, 8);
        std::memcpy(&b, pixels + 8 * y, 8);
        // Each byte's low-7-bit sum is at most 0xFE, so no carry crosses into the next byte; e.g.
        // 0xFF + 0x01: 0x7F + 0x01 = 0x80, then 0x80 ^ 0x80 = 0x00.
        const uint64_t sum = ((a & kLow7) + (b & kLow7)) ^ ((a ^ b) & kTop);
        std::memcpy(dst, &sum, 8);
    }
}

void inverseDCTIntra(uint8_t *dst, ptrdiff_t stride, const int16_t coefs[64], unsigned q) {
    // q & 15 keeps the level index inside the 16 table rows.
    inverseDCTPut(dst, stride, coefs, quantTables().intraDequant[q & 15]);
}

void inverseDCTInter(uint8_t *dst, ptrdiff_t dstStride, const uint8_t *pred, ptrdiff_t predStride,
                     const int16_t coefs[64], unsigned q) {
    inverseDCTAdd(dst, dstStride, pred, predStride, coefs, quantTables().interDequant[q & 15]);
}

}  // namespace tavi::codec
