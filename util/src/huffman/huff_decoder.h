// Reading what the Huffman trees write: a tree's description, then values
// coded with it. The reader takes untrusted data: every description is
// checked against what a tree can hold, and running out of bits is reported.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codec/bit_reader.h"

namespace qel::huffman {

class TreeDecoder {
public:
    // An 8-bit tree (values 0 to 255) or a 16-bit tree with escapes and cache.
    explicit TreeDecoder(bool eightBit);
    ~TreeDecoder();

    // Reads one tree description. False, with error set, when it is malformed
    // or the data ends inside it.
    bool read(tavi::codec::BitReader &in, std::string &error);

    // True when the description said that nothing was counted.
    bool empty() const { return !present_; }

    // Decodes the next value. False when the tree is empty or the data ends.
    bool decode(tavi::codec::BitReader &in, uint32_t &value);

    // The counterpart of HuffInitLasts.
    void clearCache();

private:
    // A child: >= 0 an internal node's index, < 0 the leaf -(symbol + 1).
    using Child = int32_t;
    struct Node {
        Child zero;
        Child one;
    };

    bool readValue(tavi::codec::BitReader &in, uint32_t &symbol);
    bool readChild(tavi::codec::BitReader &in, uint32_t depth, Child &child, std::string &error);
    bool decodeSymbol(tavi::codec::BitReader &in, uint32_t &symbol) const;

    bool eightBit_;
    bool present_ = false;
    Child root_ = -1;
    std::vector<Node> nodes_;
    std::unique_ptr<TreeDecoder> low_, high_;
    uint32_t escapes_[3] = {};
    uint32_t lasts_[3] = {};
};

}  // namespace qel::huffman
