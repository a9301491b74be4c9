// The inverse transform of inverse_dct.cpp on eight 32-bit lanes at once,
// written once for the SSE2 and the AVX2 kernels: V is a vector of eight
// int32 values with +, -, masks, the exact product mulShift(x, k) =
// (x * k) >> 11, an 8x8 transpose, the bound test and the rounded store.
//
// The results leave through V::storePixels: pixels[8 * v + u] = ((m[u] lane
// v) + 127) >> 8, modulo 256.
//
// The plain transform keeps 64 bits; these lanes hold 32. They give the same
// results whenever every dequantised coefficient lies in (-2^17, 2^17): the
// largest value the butterflies then reach stays below 2^28, and every
// product is split as x = 2048 * hi + lo (0 <= lo < 2048) into
// hi * k + ((lo * k) >> 11), which is exact. The kernels test that bound and
// leave other blocks (only hostile streams carry them) to the plain code.
#pragma once

#include <cstdint>

namespace tavi::codec::x86 {

inline constexpr int32_t kDequantBound = 1 << 17;

// One butterfly of the inverse transform over d[0..7] into out[0..7].
template <class V>
[[gnu::always_inline]] inline void inverseButterfly(const V d[8], V out[8]) {
    const V a0 = d[0] + d[4], a1 = d[0] - d[4], a2 = d[2] + d[6];
    const V a3 = V::mulShift(d[2] - d[6], 2896) - a2;
    const V e0 = a0 + a2, e3 = a0 - a2, e1 = a1 + a3, e2 = a1 - a3;
    const V s = d[3] + d[5], t = d[5] - d[3], g = d[1] + d[7], h = d[1] - d[7];
    const V b0 = g + s;
    const V b1 = V::mulShift(t + h, 3784);
    const V b2 = V::mulShift(t, -5352) - b0 + b1;
    const V b3 = V::mulShift(g - s, 2896) - b2;
    const V b4 = V::mulShift(h, 2217) - b1 + b3;
    out[0] = e0 + b0;
    out[7] = e0 - b0;
    out[1] = e1 + b2;
    out[6] = e1 - b2;
    out[2] = e2 + b3;
    out[5] = e2 - b3;
    out[4] = e3 + b4;
    out[3] = e3 - b4;
}

// Dequantises and transforms; false (nothing written) when a dequantised
// coefficient leaves the bound.
template <class V>
[[gnu::always_inline]] inline bool inverseLanes(const int16_t coefs[64], const int32_t dequant[64], uint8_t pixels[64]) {
    V d[8];
    V outside = V::zero();
#pragma GCC unroll 8
    for (int v = 0; v < 8; ++v) {
        d[v] = V::dequantiseRow(coefs + 8 * v, dequant + 8 * v);
        outside = outside | V::outsideBound(d[v]);
    }
    if (!outside.allZero()) return false;
    V columns[8], rows[8];
    inverseButterfly(d, columns);  // lanes are the columns u; columns[v] is row v
    V::transpose(columns);         // columns[u]: lanes are the rows v
    inverseButterfly(columns, rows);  // rows[u]: lanes are the rows v
    V::storePixels(rows, pixels);
    return true;
}

}  // namespace tavi::codec::x86
