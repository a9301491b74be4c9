// The coding pass.
#include "huffman/code_shape.h"
#include "huffman/huff_cache.h"
#include "huffman/huff_tree_access.h"

using namespace qel::huffman;

extern "C" {

QEL_EXPORT void QEL_CALL HuffEncode(HuffTree *tree, uint32_t value) {
    if (!tree) return;
    uint32_t symbol = value;
    if (isWide(*tree)) {
        const uint32_t v = value & 0xFFFF;
        symbol = v;
        // A recent value goes out as its slot's escape when that is shorter.
        for (uint32_t k = 0; k < kCacheSlots; ++k) {
            const uint32_t escape = tree->escapes[k];  // hit counts until the tree is built
            if (tree->lasts[k] == v && escape < kWideSymbols &&
                tree->lengths[v] > tree->lengths[escape]) {
                symbol = escape;
                break;
            }
        }
        rememberValue(tree->lasts, v);
        tree->inputBytes += 2;
    } else {
        if (value >= kByteSymbols) return;
        tree->inputBytes += 1;
    }
    const uint32_t length = tree->lengths[symbol];
    if (length == kNoCode) return;  // a value that was never counted
    tree->outputBits += length;
    QELFilePutBits(tree->output, tree->codes[symbol], length);
}

}  // extern "C"
