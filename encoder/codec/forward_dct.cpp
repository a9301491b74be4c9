/*
 * Computes the encoder's fixed-point 8x8 forward transform in two passes over coefs. The row pass
 * scales each pixel by 256 and runs one butterfly per row, writing that row of coefs. The column
 * pass then runs the same butterfly down each column of those values at stride 8, in place. Both
 * pixel types share one template, so intra pixels and inter differences go through identical
 * arithmetic.
 */
#include "codec/dct.h"

namespace tavi::codec {
namespace {

// Each constant is a factor times 2048, since mul shifts the product right by 11; e.g. mul(1000,
// C1) = 1448000 >> 11 = 707.
constexpr int64_t C1 = 1448;
constexpr int64_t C2 = 784;
constexpr int64_t C3 = 1108;
constexpr int64_t C4 = 2676;

// (value * C) >> 11, arithmetic, with the product kept exact.
inline int32_t mul(int32_t value, int64_t c) {
    // The int64 factor promotes the product, so it cannot overflow before the shift. The shift
    // floors negatives, e.g. mul(-1, C1) = -1448 >> 11 = -1, not 0.
    return static_cast<int32_t>((value * c) >> 11);
}

// One butterfly over t0..t7 (already sums and differences of the inputs).
inline void butterfly(int32_t t0, int32_t t1, int32_t t2, int32_t t3, int32_t t4, int32_t t5,
                      int32_t t6, int32_t t7, int32_t *out, int step) {
    const int32_t e10 = t0 + t3, e13 = t0 - t3, e11 = t1 + t2, e12 = t1 - t2;
    out[0 * step] = e10 + e11;
    out[4 * step] = e10 - e11;
    const int32_t z1 = mul(e12 + e13, C1);
    out[2 * step] = e13 + z1;
    out[6 * step] = e13 - z1;

    const int32_t o10 = t4 + t5, o11 = t5 + t6, o12 = t6 + t7;
    const int32_t z5 = mul(o10 - o12, C2);
    const int32_t z2 = mul(o10, C3) + z5;
    const int32_t z4 = mul(o12, C4) + z5;
    const int32_t z3 = mul(o11, C1);
    const int32_t z11 = t7 + z3, z13 = t7 - z3;
    out[5 * step] = z13 + z2;
    out[3 * step] = z13 - z2;
    out[1 * step] = z11 + z4;
    out[7 * step] = z11 - z4;
}

template <typename Pixel>
void forward(const Pixel *src, ptrdiff_t stride, int32_t coefs[64]) {
    for (int row = 0; row < 8; ++row, src += stride) {
        // Widening to int32 keeps int8 differences signed, so one template serves both overloads.
        const int32_t p[8] = {src[0], src[1], src[2], src[3], src[4], src[5], src[6], src[7]};
        butterfly(256 * (p[0] + p[7]), 256 * (p[1] + p[6]), 256 * (p[2] + p[5]),
                  256 * (p[3] + p[4]), 256 * (p[3] - p[4]), 256 * (p[2] - p[5]),
                  256 * (p[1] - p[6]), 256 * (p[0] - p[7]), coefs + row * 8, 1);
    }
    // Each column is copied into p before butterfly overwrites it, so the in-place write at stride
    // 8 reads only row-pass results.
    for (int col = 0; col < 8; ++col) {
        int32_t *c = coefs + col;
        const int32_t p[8] = {c[0], c[8], c[16], c[24], c[32], c[40], c[48], c[56]};
        butterfly(p[0] + p[7], p[1] + p[6], p[2] + p[5], p[3] + p[4], p[3] - p[4], p[2] - p[5],
                  p[1] - p[6], p[0] - p[7], c, 8);
    }
}

}  // namespace

void forwardDCT(const uint8_t *src, ptrdiff_t stride, int32_t coefs[64]) {
    forward(src, stride, coefs);
}

void forwardDCT(const int8_t *src, ptrdiff_t stride, int32_t coefs[64]) {
    forward(src, stride, coefs);
}

}  // namespace tavi::codec
