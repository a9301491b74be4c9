// The cache of a 16-bit tree: the three most recently coded values, most
// recent first. Counting, coding and decoding update it the same way.
#pragma once

#include <cstdint>

namespace qel::huffman {

constexpr uint32_t kCacheSlots = 3;

// The first slot holding value, or -1.
inline int cacheSlot(const uint32_t (&lasts)[kCacheSlots], uint32_t value) {
    for (uint32_t k = 0; k < kCacheSlots; ++k)
        if (lasts[k] == value) return static_cast<int>(k);
    return -1;
}

// Brings value to the front, unless it is there already.
inline void rememberValue(uint32_t (&lasts)[kCacheSlots], uint32_t value) {
    if (lasts[0] == value) return;
    lasts[2] = lasts[1];
    lasts[1] = lasts[0];
    lasts[0] = value;
}

}  // namespace qel::huffman
