// A list of per-block bit strings (coefficient codings, residues, run flags)
// kept in block order and copied into the plane stream at each block's place.
#pragma once

#include <cstdint>

#include "codec/bit_writer.h"
#include "video/scratch_pool.h"

namespace tavi::video {

class SideStringList {
public:
    void init() { first_ = last_ = next_ = nullptr; }

    // Adds a node holding nbits bits of words (a BitWriter's output, little-
    // endian words). False when the pool has no room.
    bool append(ScratchPool &pool, const uint8_t *words, uint32_t nbits);

    // Starts the copying at the first node.
    void rewind() { next_ = first_; }

    // Writes the next node's bits; false when there is none.
    bool copyNext(codec::BitWriter &out);

private:
    struct Node {
        Node *next;
        uint32_t bits;
        uint32_t reserved;
        const uint8_t *words() const { return reinterpret_cast<const uint8_t *>(this + 1); }
        uint8_t *words() { return reinterpret_cast<uint8_t *>(this + 1); }
    };
    Node *first_ = nullptr;
    Node *last_ = nullptr;
    Node *next_ = nullptr;
};

}  // namespace tavi::video
