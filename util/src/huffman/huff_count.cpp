// The counting pass.
#include "huffman/huff_cache.h"
#include "huffman/huff_tree_access.h"

using namespace qel::huffman;

extern "C" {

QEL_EXPORT void QEL_CALL HuffAddStat(HuffTree *tree, uint32_t value) {
    if (!tree) return;
    if (!isWide(*tree)) {
        if (value >= kByteSymbols) return;
        tree->hasStats = 1;
        countOnce(tree->codes[value]);
        return;
    }
    tree->hasStats = 1;
    const uint32_t v = value & 0xFFFF;
    const int slot = cacheSlot(tree->lasts, v);
    if (slot < 0) {
        countOnce(tree->codes[v]);
    } else {
        // A cache hit: the value still becomes a leaf, so that it can always
        // be coded directly, and its slot's escape gains a hit.
        if (tree->codes[v] == 0) tree->codes[v] = 1;
        countOnce(tree->escapes[slot]);
    }
    rememberValue(tree->lasts, v);
}

}  // extern "C"
