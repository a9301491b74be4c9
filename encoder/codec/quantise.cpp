/*
 * Quantises 64 transformed coefficients: each is multiplied by a table entry and shifted down by
 * 30 with rounding, and the result reports whether any AC value is nonzero. The kernel for the
 * process's SIMD level is chosen once and kept in a function-local static. The counting variants
 * also set a bit count of the quantised block. The intra and inter entry points pick the Q_I or
 * Q_P row by q & 15, and the inter ones then clamp the DC.
 */
#include "codec/quantise.h"

#include <algorithm>

#include "codec/coefficient_levels.h"
#include "codec/quant_tables.h"
#include "codec/quantise_kernels.h"

namespace tavi::codec {

bool quantiseScalar(const int32_t coefs[64], const int32_t table[64], int16_t out[64]) {
    // Just under half of 2^30, so exact halves round toward minus infinity: a product of +2^29
    // gives 0, and -2^29 gives -1 >> 30 = -1.
    constexpr int64_t kRound = (int64_t{1} << 29) - 1;
    int32_t ac = 0;
    for (int i = 0; i < 64; ++i) {
        out[i] = static_cast<int16_t>((int64_t{coefs[i]} * table[i] + kRound) >> 30);
        // OR-ing the AC outputs leaves ac nonzero exactly when some position 1..63 is nonzero; the
        // DC is left out.
        if (i > 0) ac |= out[i];
    }
    return ac != 0;
}

bool quantiseCountScalar(const int32_t coefs[64], const int32_t table[64], int16_t out[64],
                         uint32_t &bits) {
    const bool ac = quantiseScalar(coefs, table, out);
    // The count is taken from out as quantised, before any caller adjusts it.
    bits = coefficientBitsScalar(out);
    return ac;
}

#if defined(__x86_64__) || defined(__i386__)
bool quantiseCountSse2(const int32_t coefs[64], const int32_t table[64], int16_t out[64],
                       uint32_t &bits) {
    // The SSE2 quantiser paired with the scalar bit count.
    const bool ac = quantiseSse2(coefs, table, out);
    bits = coefficientBitsScalar(out);
    return ac;
}
#endif

QuantiseKernel quantiseKernel(SimdLevel level) {
    return kernelFor(level, quantiseScalar, TAVI_X86(quantiseSse2), TAVI_X86(quantiseAvx2));
}

QuantiseKernel quantiseKernel() {
    // Selected on the first call and reused; every later call returns the same pointer.
    static const QuantiseKernel active = quantiseKernel(simdLevel());
    return active;
}

QuantiseCountKernel quantiseCountKernel(SimdLevel level) {
    return kernelFor(level, quantiseCountScalar, TAVI_X86(quantiseCountSse2),
                     TAVI_X86(quantiseCountAvx2));
}

QuantiseCountKernel quantiseCountKernel() {
    static const QuantiseCountKernel active = quantiseCountKernel(simdLevel());
    return active;
}

bool quantise(const int32_t coefs[64], const int32_t table[64], int16_t out[64]) {
    return quantiseKernel()(coefs, table, out);
}

bool quantiseIntra(const int32_t coefs[64], unsigned q, int16_t out[64]) {
    return quantise(coefs, quantTables().intraQuant[q & 15], out);
}

bool quantiseInter(const int32_t coefs[64], unsigned q, int16_t out[64]) {
    const bool ac = quantise(coefs, quantTables().interQuant[q & 15], out);
    // Raises only a DC below -1023, e.g. -1024 at level 0, and runs after the kernel, so the
    // returned AC flag is unaffected.
    if (out[0] < kInterDCMin) out[0] = kInterDCMin;
    return ac;
}

bool quantiseIntra(const int32_t coefs[64], unsigned q, int16_t out[64], uint32_t &bits) {
    return quantiseCountKernel()(coefs, quantTables().intraQuant[q & 15], out, bits);
}

// The DC is not part of the coefficient coding: its clamp leaves the count.
bool quantiseInter(const int32_t coefs[64], unsigned q, int16_t out[64], uint32_t &bits) {
    const bool ac = quantiseCountKernel()(coefs, quantTables().interQuant[q & 15], out, bits);
    if (out[0] < kInterDCMin) out[0] = kInterDCMin;
    return ac;
}

}  // namespace tavi::codec
