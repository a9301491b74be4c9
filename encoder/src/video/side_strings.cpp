/*
 * Nodes live in the scratch pool with their bits right after the header; append links them at the
 * tail and copyNext walks them from rewind on.
 */
#include "video/side_strings.h"

#include <cstring>

namespace tavi::video {

bool SideStringList::append(ScratchPool &pool, const uint8_t *words, uint32_t nbits) {
    // The bits are rounded up to whole 32-bit words: 33 bits take 8 bytes.
    const size_t bytes = (size_t{nbits} + 31) / 32 * 4;
    auto *node = static_cast<Node *>(pool.take(sizeof(Node) + bytes));
    if (node == nullptr) return false;
    node->next = nullptr;
    node->bits = nbits;
    if (bytes > 0) std::memcpy(node->words(), words, bytes);
    (last_ ? last_->next : first_) = node;
    last_ = node;
    return true;
}

bool SideStringList::copyNext(codec::BitWriter &out) {
    if (next_ == nullptr) return false;
    out.putBits(next_->words(), next_->bits);
    next_ = next_->next;
    return true;
}

}  // namespace tavi::video
