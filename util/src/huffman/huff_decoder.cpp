/*
 * Reads a tree description written by HuffStartEncode and decodes the values HuffEncode wrote with
 * it. A description opens with a presence bit. A 16-bit tree then holds its low and high byte
 * trees and three 16-bit escapes. Next comes the root, either a leaf value or an internal node
 * whose two children follow in preorder, and last a closing 0 bit. The leaf values of a 16-bit
 * tree are themselves coded with its byte trees, low byte first. decode must follow a successful
 * read, and on 16-bit trees it keeps the same three-value cache as the encoder.
 */
#include "huffman/huff_decoder.h"

#include "huffman/code_shape.h"
#include "huffman/huff_cache.h"

namespace qel::huffman {

TreeDecoder::TreeDecoder(bool eightBit) : eightBit_(eightBit) {}
TreeDecoder::~TreeDecoder() = default;

void TreeDecoder::clearCache() {
    lasts_[0] = lasts_[1] = lasts_[2] = 0;
}

bool TreeDecoder::read(tavi::codec::BitReader &in, std::string &error) {
    present_ = false;
    nodes_.clear();
    clearCache();
    // A leading 0 means nothing was counted: the tree stays empty, and the read succeeds unless
    // that bit lay past the end of the data.
    if (in.read(1) == 0) {
        if (in.exhausted()) error = "the data ends inside a tree";
        return !in.exhausted();
    }
    if (!eightBit_) {
        // The byte trees are made on the first 16-bit description and reused by later ones.
        if (!low_) {
            low_ = std::make_unique<TreeDecoder>(true);
            high_ = std::make_unique<TreeDecoder>(true);
        }
        if (!low_->read(in, error) || !high_->read(in, error)) return false;
        for (uint32_t &escape : escapes_) escape = in.read(16);
    }
    const bool rootIsNode = in.read(1) != 0;
    if (rootIsNode) {
        nodes_.push_back({});
        Child zero = 0, one = 0;
        if (!readChild(in, 1, zero, error) || !readChild(in, 1, one, error)) return false;
        nodes_[0] = {zero, one};
        root_ = 0;
    } else {
        uint32_t symbol = 0;
        if (!readValue(in, symbol)) {
            error = "a leaf value has no code in its byte trees";
            return false;
        }
        // Leaves are stored negated and shifted by one, so symbol 0 becomes -1 and symbol 65535
        // becomes -65536, leaving 0 and up for node indexes.
        root_ = -static_cast<Child>(symbol) - 1;
    }
    if (in.read(1) != 0) {
        error = "a tree does not end with its closing 0 bit";
        return false;
    }
    if (in.exhausted()) {
        error = "the data ends inside a tree";
        return false;
    }
    present_ = true;
    return true;
}

bool TreeDecoder::readValue(tavi::codec::BitReader &in, uint32_t &symbol) {
    if (eightBit_) {
        symbol = in.read(8);
        return true;
    }
    uint32_t low = 0, high = 0;
    if (!low_->decode(in, low) || !high_->decode(in, high)) return false;
    symbol = low | high << 8;
    return true;
}

// A child at the given depth: 1 and the children of an internal node, or 0
// and a leaf value.
bool TreeDecoder::readChild(tavi::codec::BitReader &in, uint32_t depth, Child &child,
                            std::string &error) {
    if (in.exhausted()) {
        error = "the data ends inside a tree";
        return false;
    }
    if (in.read(1) == 0) {
        uint32_t symbol = 0;
        if (!readValue(in, symbol)) {
            error = "a leaf value has no code in its byte trees";
            return false;
        }
        child = -static_cast<Child>(symbol) - 1;
        return true;
    }
    // Codes are at most kMaxCodeLength bits long, and a tree over n symbols
    // has fewer than n internal nodes.
    const size_t limit = eightBit_ ? 255 : 65535;
    // Depth counts the bits down to a child, so refusing an internal node at depth 30 keeps every
    // leaf within 30 bits; 255 and 65535 bound the internal nodes of trees over 256 and 65536
    // symbols.
    if (depth >= kMaxCodeLength || nodes_.size() >= limit) {
        error = "a tree is deeper or larger than any tree the coder writes";
        return false;
    }
    const size_t index = nodes_.size();
    nodes_.push_back({});
    child = static_cast<Child>(index);
    Child zero = 0, one = 0;
    if (!readChild(in, depth + 1, zero, error) || !readChild(in, depth + 1, one, error))
        return false;
    // Stored by index after the recursion, since the children's push_back calls can move the
    // vector's storage.
    nodes_[index] = {zero, one};
    return true;
}

bool TreeDecoder::decodeSymbol(tavi::codec::BitReader &in, uint32_t &symbol) const {
    Child at = root_;
    // A one-leaf tree's root is already a leaf, so its value takes no bits.
    while (at >= 0) {
        const Node &node = nodes_[static_cast<size_t>(at)];
        at = in.read(1) ? node.one : node.zero;
    }
    symbol = static_cast<uint32_t>(-(at + 1));
    return !in.exhausted();
}

bool TreeDecoder::decode(tavi::codec::BitReader &in, uint32_t &value) {
    if (!present_ || !decodeSymbol(in, value)) return false;
    if (eightBit_) return true;
    // A decoded escape stands for the value in its cache slot; either way the result then moves to
    // the cache front, as HuffEncode does.
    for (uint32_t k = 0; k < kCacheSlots; ++k) {
        if (value == escapes_[k]) {
            value = lasts_[k];
            break;
        }
    }
    rememberValue(lasts_, value);
    return true;
}

}  // namespace qel::huffman
