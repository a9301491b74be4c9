/*
 * Holds the plain luma/alpha and chroma row kernels and picks the kernel table for a SIMD level.
 * The AVX2 kernels pass their leftover pixels to these plain ones.
 */
#include "intake/colour_kernels.h"

#include <algorithm>

namespace tavi::intake {
namespace {

void lumaRow(const uint8_t *pixels, uint32_t count, uint8_t *luma, uint8_t *alpha) {
    // Each pixel is four bytes, with alpha at byte 3.
    for (uint32_t x = 0; x < count; ++x, pixels += 4) {
        luma[x] = lumaOf(pixels);
        alpha[x] = pixels[3];
    }
}

void chromaRow(const uint8_t *upper, const uint8_t *lower, uint32_t count, uint8_t *cr,
               uint8_t *cb) {
    // Each block takes two pixels, 8 bytes, from each of the two rows.
    for (uint32_t i = 0; i < count; ++i, upper += 8, lower += 8)
        chromaOf(upper, upper + 4, lower, lower + 4, cr[i], cb[i]);
}

}  // namespace

const ColourKernels kScalarColourKernels = {lumaRow, chromaRow};

const ColourKernels &colourKernels(codec::SimdLevel level) {
    return *codec::kernelFor(level, &kScalarColourKernels, TAVI_X86(&kSse2ColourKernels),
                             TAVI_X86(&kAvx2ColourKernels));
}

}  // namespace tavi::intake
