// The 16 fixed prefix-code tables of the bit bundles. Tree t gives code
// position k a length and a code value, written least significant bit first;
// every tree is a complete prefix code in that bit order.
#pragma once

#include <cstdint>

namespace tavi::codec {

inline constexpr int kTreeCount = 16;
inline constexpr int kTreeSymbols = 16;
inline constexpr unsigned kLongestTreeCode = 7;

extern const uint8_t kTreeLengths[kTreeCount][kTreeSymbols];
extern const uint8_t kTreeCodes[kTreeCount][kTreeSymbols];

}  // namespace tavi::codec
