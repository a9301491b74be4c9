// Reading a bundle's prefix code: the tree header (which of the 16 trees,
// and in which order the symbols take its code positions) and the decoding
// of symbols with it.
#pragma once

#include <cstdint>
#include <string>

#include "codec/bit_reader.h"

namespace qel::media {

class PrefixDecoder {
public:
    // Reads a tree header. False, with error set, when it is not valid.
    bool readHeader(tavi::codec::BitReader &in, std::string &error);

    // Takes the next symbol (0..15).
    unsigned decode(tavi::codec::BitReader &in) const {
        const uint32_t bits = in.peek(kPeekBits);
        in.skip(length_[bits]);
        return symbol_[bits];
    }

private:
    static constexpr unsigned kPeekBits = 7;  // the longest code
    void build(unsigned tree, const uint8_t order[16]);

    uint8_t symbol_[1 << kPeekBits] = {};
    uint8_t length_[1 << kPeekBits] = {};
};

}  // namespace qel::media
