// Reads a written stream back as a string of '0'/'1' in the order the bits
// were written.
#pragma once

#include <cstdint>
#include <string>

#include "codec/bit_reader.h"

namespace tavi::codec {

inline std::string bitString(const uint8_t *data, uint64_t nbits) {
    BitReader r(data, (nbits + 31) / 32 * 4);
    std::string s;
    for (uint64_t i = 0; i < nbits; ++i) s += r.read(1) ? '1' : '0';
    return s;
}

// A field of n bits as written: least significant bit first.
inline std::string field(uint32_t value, unsigned n) {
    std::string s;
    for (unsigned i = 0; i < n; ++i) s += (value >> i & 1) ? '1' : '0';
    return s;
}

}  // namespace tavi::codec
