// Bit length of a value: 0 for 0, else floor(log2 v) + 1.
#pragma once

#include <bit>
#include <cstdint>

namespace tavi::codec {

inline unsigned bitLength(uint32_t v) {
    return static_cast<unsigned>(std::bit_width(v));
}

}  // namespace tavi::codec
