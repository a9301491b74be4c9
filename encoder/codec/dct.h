// Fixed-point 8x8 transforms of the video coder, positions in raster order
// (row * 8 + column). The inverse transforms must match a decoder bit for bit:
// the encoder's reconstruction is the reference of the next frame.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavi::codec {

// Forward transform of an intra block (unsigned pixels) or of an inter block
// (signed differences); src points at the top-left pixel, rows stride apart.
void forwardDCT(const uint8_t *src, ptrdiff_t stride, int32_t coefs[64]);
void forwardDCT(const int8_t *src, ptrdiff_t stride, int32_t coefs[64]);

// Dequantises coefs with one row of a dequantisation table and transforms
// back. Put stores the pixels (intra); Add adds them to the prediction pred,
// modulo 256 (inter; dst may equal pred). Results wrap modulo 256.
void inverseDCTPut(uint8_t *dst, ptrdiff_t stride, const int16_t coefs[64],
                   const int32_t dequant[64]);
void inverseDCTAdd(uint8_t *dst, ptrdiff_t dstStride, const uint8_t *pred, ptrdiff_t predStride,
                   const int16_t coefs[64], const int32_t dequant[64]);

// The same with the intra table D_I[q] and the inter table D_P[q].
void inverseDCTIntra(uint8_t *dst, ptrdiff_t stride, const int16_t coefs[64], unsigned q);
void inverseDCTInter(uint8_t *dst, ptrdiff_t dstStride, const uint8_t *pred, ptrdiff_t predStride,
                     const int16_t coefs[64], unsigned q);

}  // namespace tavi::codec
