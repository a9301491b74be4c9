// Choice of a bundle's prefix code: one of the 16 fixed trees and an order
// that gives the most frequent symbols the shortest codes, and the header
// that tells a decoder both.
#pragma once

#include <cstdint>

#include "codec/bit_writer.h"

namespace tavi::video {

// Code of each symbol 0..15 (length and value, least significant bit first).
struct PrefixCode {
    uint8_t length[16];
    uint8_t code[16];
};

struct TreeChoice {
    uint8_t tree = 0;
    bool listed = false;         // order sent as a list of its first symbols
    uint8_t listedCount = 0;     // L, 1..8
    uint8_t depth = 0;           // merge way: levels 0..depth sent
    uint8_t order[16] = {};      // symbol at each code position
    uint8_t mergeBits[64] = {};  // merge decisions of levels 0..depth, in order
    uint8_t mergeBitCount = 0;
    uint64_t cost = 0;  // header bits after the flag plus coded bits
};

// Chooses the cheapest tree and order for the symbol counts freq.
TreeChoice chooseTree(const uint32_t freq[16]);

// The header: 4 bits tree; for a tree above 0 a flag (1 listed, 0 merge),
// then 3 bits L-1 and L symbols of 4 bits, or 2 bits depth and the merge bits.
void writeTreeHeader(codec::BitWriter &out, const TreeChoice &choice);

// Symbol order[k] gets the length and code of position k of the tree.
PrefixCode prefixCodeFor(const TreeChoice &choice);

}  // namespace tavi::video
