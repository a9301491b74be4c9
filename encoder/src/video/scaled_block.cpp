#include "video/scaled_block.h"

#include <algorithm>

namespace tavi::video {

void shrinkArea(const uint8_t *src, ptrdiff_t stride, uint8_t out[64]) {
    for (int y = 0; y < 8; ++y) {
        const uint8_t *top = src + 2 * y * stride;
        const uint8_t *bottom = top + stride;
        for (int x = 0; x < 8; ++x) {
            const int tl = top[2 * x], tr = top[2 * x + 1];
            const int bl = bottom[2 * x], br = bottom[2 * x + 1];
            // These two sum to the two middle values: the four pixels less
            // the largest and the smallest.
            const int upper = std::min(std::max(tl, br), std::max(tr, bl));
            const int lower = std::max(std::min(tl, br), std::min(tr, bl));
            out[y * 8 + x] = static_cast<uint8_t>((upper + lower) / 2);
        }
    }
}

void enlargeBlock(const uint8_t block[64], uint8_t *dst, ptrdiff_t stride) {
    for (int y = 0; y < 16; ++y, dst += stride)
        for (int x = 0; x < 16; ++x) dst[x] = block[(y / 2) * 8 + x / 2];
}

}  // namespace tavi::video
