// Life of a tree: opening, output, clearing the statistics, closing.
#include <cstring>

#include "huffman/huff_tree_access.h"
#include "qelutil_huffman.h"
#include "qelutil_utilities.h"

using namespace qel::huffman;

extern "C" {

QEL_EXPORT HuffTree *QEL_CALL HuffOpen(uint8_t eightBit) {
    // The record is zeroed so that lowTree stays null for an 8-bit tree, which is what isWide
    // tests.
    auto *tree = static_cast<HuffTree *>(qelmalloc(sizeof(HuffTree)));
    if (!tree) return nullptr;
    std::memset(tree, 0, sizeof *tree);
    const uint32_t symbols = eightBit ? kByteSymbols : kWideSymbols;
    // One block: the lengths, then the 32-bit entries.
    auto *block = static_cast<uint8_t *>(qelmalloc(symbols * (1 + sizeof(uint32_t))));
    if (!block) {
        qelfree(tree);
        return nullptr;
    }
    std::memset(block, 0, symbols * (1 + sizeof(uint32_t)));
    tree->lengths = block;
    // codes starts symbols bytes in, which is 256 or 65536, so it keeps the block's alignment; for
    // 65536 symbols the block is 327680 bytes.
    tree->codes = reinterpret_cast<uint32_t *>(block + symbols);
    if (!eightBit) {
        tree->lowTree = HuffOpen(1);
        tree->highTree = HuffOpen(1);
        if (!tree->lowTree || !tree->highTree) {
            // HuffClose copes with a byte tree that failed to open, since it returns on null.
            HuffClose(tree);
            return nullptr;
        }
    }
    return tree;
}

QEL_EXPORT void QEL_CALL HuffSetOutput(HuffTree *tree, QELFileHandle *output) {
    if (!tree) return;
    tree->output = output;
    // The byte trees write their descriptions and leaf values into the same stream as this tree.
    if (tree->lowTree) tree->lowTree->output = output;
    if (tree->highTree) tree->highTree->output = output;
}

QEL_EXPORT void QEL_CALL HuffInitStats(HuffTree *tree) {
    if (!tree) return;
    const uint32_t symbols = symbolCount(*tree);
    // During counting, codes holds each symbol's count and escapes each cache slot's hits, so both
    // must start from zero.
    std::memset(tree->codes, 0, symbols * sizeof(uint32_t));
    // Lengths of earlier blocks must not linger for values not counted now.
    std::memset(tree->lengths, 0, symbols);
    tree->hasStats = 0;
    std::memset(tree->lasts, 0, sizeof tree->lasts);
    std::memset(tree->escapes, 0, sizeof tree->escapes);
}

QEL_EXPORT void QEL_CALL HuffInitLasts(HuffTree *tree) {
    if (tree) std::memset(tree->lasts, 0, sizeof tree->lasts);
}

QEL_EXPORT void QEL_CALL HuffClose(HuffTree *tree) {
    if (!tree) return;
    HuffClose(tree->lowTree);
    HuffClose(tree->highTree);
    // lengths is the start of the single block, so this frees codes as well.
    qelfree(tree->lengths);
    qelfree(tree);
}

}  // extern "C"
