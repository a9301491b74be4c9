// The row kernels of the colour conversion (toPlanes, picture_steps.h):
// luma and alpha of each pixel, Cr and Cb of each 2x2 block. The plain
// versions are in colour_kernels.cpp; the SSE2 and AVX2 versions
// (colour_kernels_sse2.cpp, colour_kernels_avx2.cpp) give the same bytes for
// every input.
#pragma once

#include <cstdint>

#include "codec/simd_level.h"

namespace tavi::intake {

// The luma of one pixel (blue, green, red, alpha bytes).
inline uint8_t lumaOf(const uint8_t *pixel) {
    return static_cast<uint8_t>((100 * pixel[0] + 516 * pixel[1] + 263 * pixel[2]) / 1024 + 16);
}

// Cr and Cb of the block of pixels a, b (upper row) and c, d (lower row);
// the divisions truncate toward zero.
inline void chromaOf(const uint8_t *a, const uint8_t *b, const uint8_t *c, const uint8_t *d,
                     uint8_t &cr, uint8_t &cb) {
    const int sumB = a[0] + b[0] + c[0] + d[0];
    const int sumG = a[1] + b[1] + c[1] + d[1];
    const int sumR = a[2] + b[2] + c[2] + d[2];
    cr = static_cast<uint8_t>((450 * sumR - 377 * sumG - 73 * sumB) / 4096 + 128);
    cb = static_cast<uint8_t>((450 * sumB - 298 * sumG - 152 * sumR) / 4096 + 128);
}

struct ColourKernels {
    // luma[x] and alpha[x] of pixels x < count of one row.
    void (*lumaRow)(const uint8_t *pixels, uint32_t count, uint8_t *luma, uint8_t *alpha);
    // cr[i] and cb[i] of the blocks of pixels 2i and 2i + 1 of rows upper and
    // lower, for i < count.
    void (*chromaRow)(const uint8_t *upper, const uint8_t *lower, uint32_t count, uint8_t *cr,
                      uint8_t *cb);
};

// The kernels of one level (the best the processor has when it lacks that
// level).
const ColourKernels &colourKernels(codec::SimdLevel level);

// The per-level tables, defined beside their kernels.
extern const ColourKernels kScalarColourKernels;
extern const ColourKernels kSse2ColourKernels;  // only with SSE2 (x86)
extern const ColourKernels kAvx2ColourKernels;  // only with AVX2 (x86)

}  // namespace tavi::intake
