// Small facts about a tree record shared by the tree's functions.
#pragma once

#include <cstdint>

#include "qelutil_huffman.h"

namespace qel::huffman {

constexpr uint32_t kByteSymbols = 256;
constexpr uint32_t kWideSymbols = 65536;
// A cache slot hit fewer times than this while counting gets no code.
constexpr uint32_t kEscapeMinimumHits = 32;

inline bool isWide(const HuffTree &tree) {
    return tree.lowTree != nullptr;
}

inline uint32_t symbolCount(const HuffTree &tree) {
    return isWide(tree) ? kWideSymbols : kByteSymbols;
}

// Adds one, staying at the largest value instead of wrapping to 0.
inline void countOnce(uint32_t &count) {
    if (count != UINT32_MAX) ++count;
}

}  // namespace qel::huffman
