// The shape of a Huffman code: the tree built over the counted symbols and
// the codes read off it. Every build has its own work arrays, so trees can be
// built on several threads at once with the same result as one after another.
#pragma once

#include <cstdint>
#include <vector>

namespace qel::huffman {

// Node identifiers: 0 to 65535 a leaf (that symbol), kInternal + k internal
// node k.
constexpr uint32_t kInternal = 65536;
// Longest code a tree may have.
constexpr uint32_t kMaxCodeLength = 30;
// Length of an escape symbol that has no code.
constexpr uint8_t kNoCode = 255;

struct CodeShape {
    std::vector<uint64_t> nodeWeight;  // by internal node number
    std::vector<uint32_t> nodeZero;    // the 0-child of each internal node
    std::vector<uint32_t> nodeOne;     // the 1-child
    uint32_t leaves = 0;
    uint32_t internalNodes = 0;
    uint32_t root = 0;  // a leaf when the tree has one leaf
};

// Builds the tree over every symbol of counts[0..symbols-1] with a nonzero
// count: the leaves enter a list kept in descending order of weight in rising
// symbol order; then the two lightest entries become the 0-child (the one
// before the last) and the 1-child (the last) of a new internal node, which
// goes back into the list, until one entry is left.
void buildShape(const uint32_t *counts, uint32_t symbols, CodeShape &shape);

// Code length of the deepest leaf.
uint32_t deepestLeaf(const CodeShape &shape);

// Stores every leaf's length and its code, first bit from the root in bit 0.
// A one-leaf tree gives its leaf length 0. False, with codes and lengths
// partly written, when a leaf lies deeper than kMaxCodeLength.
bool assignCodes(const CodeShape &shape, uint32_t *codes, uint8_t *lengths);

}  // namespace qel::huffman
