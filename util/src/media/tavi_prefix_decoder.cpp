#include "media/tavi_prefix_decoder.h"

#include <algorithm>
#include <numeric>

#include "codec/prefix_trees.h"

namespace qel::media {

// 4 bits tree t; t = 0: the identity order. Otherwise a flag: 1, then 3 bits
// L-1 and L symbols of 4 bits, the missing symbols following in increasing
// order; 0, then 2 bits d and d+1 levels of a bottom-up merge of 0..15, each
// merge step reading whether the head of the second run comes next.
bool PrefixDecoder::readHeader(tavi::codec::BitReader &in, std::string &error) {
    const unsigned tree = in.read(4);
    uint8_t order[16];
    std::iota(order, order + 16, 0);
    if (tree != 0) {
        if (in.read(1)) {
            const unsigned listed = in.read(3) + 1;
            bool seen[16] = {};
            for (unsigned k = 0; k < listed; ++k) {
                const unsigned symbol = in.read(4);
                if (seen[symbol]) {
                    error = "tree header lists symbol " + std::to_string(symbol) + " twice";
                    return false;
                }
                seen[symbol] = true;
                order[k] = static_cast<uint8_t>(symbol);
            }
            unsigned k = listed;
            for (unsigned s = 0; s < 16; ++s)
                if (!seen[s]) order[k++] = static_cast<uint8_t>(s);
        } else {
            const unsigned depth = in.read(2);
            for (unsigned level = 0, run = 1; level <= depth; ++level, run *= 2) {
                uint8_t merged[16];
                unsigned n = 0;
                for (unsigned begin = 0; begin < 16; begin += 2 * run) {
                    unsigned a = begin, b = begin + run;
                    const unsigned aEnd = begin + run, bEnd = begin + 2 * run;
                    while (a < aEnd && b < bEnd) merged[n++] = in.read(1) ? order[b++] : order[a++];
                    while (a < aEnd) merged[n++] = order[a++];
                    while (b < bEnd) merged[n++] = order[b++];
                }
                std::copy(merged, merged + 16, order);
            }
        }
    }
    build(tree, order);
    return true;
}

void PrefixDecoder::build(unsigned tree, const uint8_t order[16]) {
    for (unsigned k = 0; k < 16; ++k) {
        const unsigned length = tavi::codec::kTreeLengths[tree][k];
        const unsigned code = tavi::codec::kTreeCodes[tree][k];
        // Every peeked value whose low bits are this code decodes to it.
        for (unsigned rest = 0; rest < (1u << (kPeekBits - length)); ++rest) {
            const unsigned index = code | rest << length;
            symbol_[index] = order[k];
            length_[index] = static_cast<uint8_t>(length);
        }
    }
}

}  // namespace qel::media
