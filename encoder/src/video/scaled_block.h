// Scaled blocks: a 16x16 area coded as one 8x8 block at half resolution.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavi::video {

// Each output pixel is the floor of the mean of the two middle values of its
// 2x2 source pixels.
void shrinkArea(const uint8_t *src, ptrdiff_t stride, uint8_t out[64]);

// Each pixel of the 8x8 block into a 2x2 square of the 16x16 area at dst.
void enlargeBlock(const uint8_t block[64], uint8_t *dst, ptrdiff_t stride);

}  // namespace tavi::video
