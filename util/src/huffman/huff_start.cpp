// Building a tree's code and writing its description.
#include <cstring>

#include "huffman/code_shape.h"
#include "huffman/huff_cache.h"
#include "huffman/huff_tree_access.h"

using namespace qel::huffman;

namespace {

void putBit(const HuffTree &tree, uint32_t bit) {
    QELFilePutBits(tree.output, bit, 1);
}

// Picks the escape symbol of every cache slot: the next symbol with no count,
// searched upwards from 0 (the last symbol is taken when none is left). A
// slot hit often enough becomes a leaf weighing its hits; the others get no
// code and are never written.
void chooseEscapes(HuffTree &tree) {
    uint32_t from = 0;
    for (uint32_t k = 0; k < kCacheSlots; ++k) {
        uint32_t symbol = from;
        while (symbol < kWideSymbols - 1 && tree.codes[symbol] != 0) ++symbol;
        if (tree.escapes[k] < kEscapeMinimumHits)
            tree.lengths[symbol] = kNoCode;
        else
            tree.codes[symbol] = tree.escapes[k];
        tree.escapes[k] = symbol;
        from = symbol < kWideSymbols - 1 ? symbol + 1 : symbol;
    }
}

// The byte trees of a 16-bit tree count the low and the high byte of every
// leaf once, whatever its count, and write their own descriptions.
bool startByteTrees(HuffTree &tree) {
    HuffInitStats(tree.lowTree);
    HuffInitStats(tree.highTree);
    for (uint32_t symbol = 0; symbol < kWideSymbols; ++symbol) {
        if (tree.codes[symbol] == 0) continue;
        HuffAddStat(tree.lowTree, symbol & 0xFF);
        HuffAddStat(tree.highTree, symbol >> 8);
    }
    return HuffStartEncode(tree.lowTree) >= 0 && HuffStartEncode(tree.highTree) >= 0;
}

void writeEscapes(const HuffTree &tree) {
    for (uint32_t k = 0; k < kCacheSlots; ++k) QELFilePutBits(tree.output, tree.escapes[k], 16);
}

void writeLeafValue(const HuffTree &tree, uint32_t symbol) {
    if (isWide(tree)) {
        HuffEncode(tree.lowTree, symbol & 0xFF);
        HuffEncode(tree.highTree, symbol >> 8);
    } else {
        QELFilePutBits(tree.output, symbol, 8);
    }
}

// The children of an internal node in preorder, 0-child first.
void writeChildren(const HuffTree &tree, const CodeShape &shape, uint32_t node) {
    const uint32_t k = node - kInternal;
    for (const uint32_t child : {shape.nodeZero[k], shape.nodeOne[k]}) {
        if (child >= kInternal) {
            putBit(tree, 1);
            writeChildren(tree, shape, child);
        } else {
            putBit(tree, 0);
            writeLeafValue(tree, child);
        }
    }
}

bool anyCount(const HuffTree &tree) {
    const uint32_t symbols = symbolCount(tree);
    for (uint32_t symbol = 0; symbol < symbols; ++symbol)
        if (tree.codes[symbol] != 0) return true;
    return false;
}

}  // namespace

extern "C" {

QEL_EXPORT int32_t QEL_CALL HuffStartEncode(HuffTree *tree) {
    if (!tree) return -1;
    HuffInitLasts(tree);
    tree->tooDeep = 0;
    tree->inputBytes = tree->outputBits = 0;
    if (!tree->hasStats || !anyCount(*tree)) {
        putBit(*tree, 0);
        return 12;
    }
    putBit(*tree, 1);
    const bool wide = isWide(*tree);
    if (wide) chooseEscapes(*tree);

    CodeShape shape;
    buildShape(tree->codes, symbolCount(*tree), shape);
    if (wide && !startByteTrees(*tree)) {
        tree->tooDeep = 1;
        return -1;
    }

    if (shape.leaves == 1) {
        tree->codes[shape.root] = 0;
        tree->lengths[shape.root] = 0;
        if (wide) writeEscapes(*tree);
        putBit(*tree, 0);
        writeLeafValue(*tree, shape.root);
        putBit(*tree, 0);
        return 20;
    }

    if (!assignCodes(shape, tree->codes, tree->lengths)) {
        tree->tooDeep = 1;
        return -1;
    }
    if (wide) writeEscapes(*tree);
    putBit(*tree, 1);
    writeChildren(*tree, shape, shape.root);
    putBit(*tree, 0);
    return static_cast<int32_t>(8 * shape.internalNodes + 16);
}

}  // extern "C"
