/*
 * Rebuilds the code shape from an 8-bit tree's counts, halving every count between tries, until
 * its deepest leaf fits kMaxCodeLength; wide or statless trees are untouched.
 */
#include "huffman/buildable_counts.h"

#include "huffman/code_shape.h"
#include "huffman/huff_tree_access.h"

namespace qel::huffman {

void makeCountsBuildable(HuffTree &tree) {
    if (isWide(tree) || !tree.hasStats) return;
    for (;;) {
        CodeShape shape;
        buildShape(tree.codes, kByteSymbols, shape);
        if (deepestLeaf(shape) <= kMaxCodeLength) return;
        for (uint32_t symbol = 0; symbol < kByteSymbols; ++symbol) {
            uint32_t &count = tree.codes[symbol];
            // Example: 5 becomes 3, 1 stays 1, 0 stays 0.
            count = count / 2 + count % 2;
        }
    }
}

}  // namespace qel::huffman
