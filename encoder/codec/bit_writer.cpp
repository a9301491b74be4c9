/*
 * Appends another writer's little-endian word stream one word at a time, cutting the last word to
 * the bits that remain.
 */
#include "codec/bit_writer.h"

namespace tavi::codec {

void BitWriter::putBits(const uint8_t *words, uint64_t nbits) {
    for (; nbits > 0; words += 4) {
        const uint32_t word = uint32_t{words[0]} | uint32_t{words[1]} << 8 |
                              uint32_t{words[2]} << 16 | uint32_t{words[3]} << 24;
        const unsigned n = nbits >= 32 ? 32u : static_cast<unsigned>(nbits);
        put(word, n);
        nbits -= n;
    }
}

}  // namespace tavi::codec
