// Sums of absolute differences between 8x8 blocks, the error measure of the
// video coder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace tavi::video {

// One row of 8 pixels.
inline int32_t rowSad(const uint8_t *a, const uint8_t *b) {
    int32_t sum = 0;
    for (int x = 0; x < 8; ++x) sum += std::abs(a[x] - b[x]);
    return sum;
}

inline int32_t blockSad(const uint8_t *a, ptrdiff_t aStride, const uint8_t *b, ptrdiff_t bStride) {
    int32_t sum = 0;
    for (int y = 0; y < 8; ++y, a += aStride, b += bStride) sum += rowSad(a, b);
    return sum;
}

// The 8x8 block a against the single value v.
inline int32_t blockSadTo(const uint8_t *a, ptrdiff_t aStride, int v) {
    int32_t sum = 0;
    for (int y = 0; y < 8; ++y, a += aStride)
        for (int x = 0; x < 8; ++x) sum += std::abs(a[x] - v);
    return sum;
}

}  // namespace tavi::video
