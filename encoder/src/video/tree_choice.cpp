#include "video/tree_choice.h"

#include <algorithm>
#include <numeric>

#include "codec/prefix_trees.h"

namespace tavi::video {
namespace {

using codec::kTreeCodes;
using codec::kTreeLengths;

// Bits of the coded symbols; counts[k] is the count of the symbol at code
// position k.
uint64_t codedBits(const uint8_t length[16], const uint32_t counts[16]) {
    uint64_t bits = 0;
    for (int k = 0; k < 16; ++k) bits += uint64_t{length[k]} * counts[k];
    return bits;
}

// Bottom-up merge sort of the symbols 0..15 by key, four levels (runs of 1,
// 2, 4 and 8 merged). orders[d] is the sequence after level d; bits receives
// the decisions (1: head of the second run taken) and levelEnd[d] the number
// of bits of levels 0..d.
void mergeLevels(const uint8_t key[16], uint8_t orders[4][16], uint8_t bits[64], int levelEnd[4]) {
    uint8_t seq[16];
    std::iota(seq, seq + 16, 0);
    int nbits = 0;
    for (int level = 0, run = 1; level < 4; ++level, run *= 2) {
        uint8_t merged[16];
        int n = 0;
        for (int begin = 0; begin < 16; begin += 2 * run) {
            int a = begin, b = begin + run;
            const int aEnd = begin + run, bEnd = begin + 2 * run;
            while (a < aEnd && b < bEnd) {
                const bool second = key[seq[b]] < key[seq[a]] ||
                                    (key[seq[b]] == key[seq[a]] && bEnd - b < aEnd - a);
                bits[nbits++] = second ? 1 : 0;
                merged[n++] = second ? seq[b++] : seq[a++];
            }
            while (a < aEnd) merged[n++] = seq[a++];
            while (b < bEnd) merged[n++] = seq[b++];
        }
        std::copy(merged, merged + 16, seq);
        std::copy(seq, seq + 16, orders[level]);
        levelEnd[level] = nbits;
    }
}

// The orders of the listed way, which are the same for every tree: the first
// L wanted symbols, then the others by increasing symbol, for L = 1..8; with
// the counts of their symbols by code position.
struct ListedOrders {
    uint8_t order[8][16];
    uint32_t counts[8][16];
};

void listOrders(const uint8_t wanted[16], const uint32_t freq[16], ListedOrders &listed) {
    unsigned taken = 0;  // bit s: symbol s is among the first L
    for (int count = 1; count <= 8; ++count) {
        taken |= 1u << wanted[count - 1];
        uint8_t *order = listed.order[count - 1];
        std::copy(wanted, wanted + count, order);
        int n = count;
        for (int s = 0; s < 16; ++s)
            if ((taken >> s & 1) == 0) order[n++] = static_cast<uint8_t>(s);
        for (int k = 0; k < 16; ++k) listed.counts[count - 1][k] = freq[order[k]];
    }
}

}  // namespace

TreeChoice chooseTree(const uint32_t freq[16]) {
    TreeChoice best;
    std::iota(best.order, best.order + 16, 0);
    best.cost = 4 * std::accumulate(freq, freq + 16, uint64_t{0});
    // Without symbols tree 0 costs nothing, and any other tree its header.
    if (best.cost == 0) return best;

    // The wanted order: decreasing count, equal counts by increasing symbol
    // (an insertion sort, which moves a symbol only past smaller counts).
    uint8_t wanted[16];
    uint32_t wantedCounts[16];
    for (int s = 0; s < 16; ++s) {
        int k = s;
        for (; k > 0 && wantedCounts[k - 1] < freq[s]; --k) {
            wanted[k] = wanted[k - 1];
            wantedCounts[k] = wantedCounts[k - 1];
        }
        wanted[k] = static_cast<uint8_t>(s);
        wantedCounts[k] = freq[s];
    }
    ListedOrders listed;
    listOrders(wanted, freq, listed);

    uint8_t mergeOrders[4][16];
    uint8_t mergeBits[64];
    int levelEnd[4];
    for (int t = 1; t < codec::kTreeCount; ++t) {
        const uint8_t *length = kTreeLengths[t];
        // A tree's code lengths grow with the code position, so no order codes
        // the symbols in fewer bits than the wanted one. The cheapest header
        // is the listed way's with one symbol (7 bits); the merge way sends
        // at least the 8 decisions of level 0 (10 bits).
        const uint64_t fewest = codedBits(length, wantedCounts);
        if (fewest + 7 >= best.cost) continue;  // cannot beat the best so far

        TreeChoice c;
        c.tree = static_cast<uint8_t>(t);

        // Listed way: the first of the cheapest L wins.
        uint64_t listedCost = UINT64_MAX;
        for (int count = 1; count <= 8; ++count) {
            const uint64_t cost = 3 + 4 * count + codedBits(length, listed.counts[count - 1]);
            if (cost < listedCost) {
                listedCost = cost;
                c.listedCount = static_cast<uint8_t>(count);
            }
        }

        // Merge way: sort by each symbol's code length in the wanted order.
        // Only worth it when it may match the listed way (it wins ties) and
        // beat the best so far.
        uint64_t mergeCost = UINT64_MAX;
        int depth = 0;
        if (fewest + 10 <= listedCost && fewest + 10 < best.cost) {
            uint8_t key[16];
            for (int k = 0; k < 16; ++k) key[wanted[k]] = length[k];
            mergeLevels(key, mergeOrders, mergeBits, levelEnd);
            for (int d = 0; d < 4; ++d) {
                uint32_t counts[16];
                for (int k = 0; k < 16; ++k) counts[k] = freq[mergeOrders[d][k]];
                const uint64_t cost = 2 + levelEnd[d] + codedBits(length, counts);
                if (cost < mergeCost) {
                    mergeCost = cost;
                    depth = d;
                }
            }
        }
        if (mergeCost <= listedCost) {
            c.listed = false;
            c.depth = static_cast<uint8_t>(depth);
            c.mergeBitCount = static_cast<uint8_t>(levelEnd[depth]);
            std::copy(mergeBits, mergeBits + levelEnd[depth], c.mergeBits);
            std::copy(mergeOrders[depth], mergeOrders[depth] + 16, c.order);
            c.cost = mergeCost;
        } else {
            c.listed = true;
            std::copy(listed.order[c.listedCount - 1], listed.order[c.listedCount - 1] + 16,
                      c.order);
            c.cost = listedCost;
        }
        if (c.cost < best.cost) best = c;
    }
    return best;
}

void writeTreeHeader(codec::BitWriter &out, const TreeChoice &choice) {
    out.put(choice.tree, 4);
    if (choice.tree == 0) return;
    if (choice.listed) {
        out.put(1, 1);
        out.put(choice.listedCount - 1u, 3);
        for (int k = 0; k < choice.listedCount; ++k) out.put(choice.order[k], 4);
    } else {
        out.put(0, 1);
        out.put(choice.depth, 2);
        for (int i = 0; i < choice.mergeBitCount; ++i) out.put(choice.mergeBits[i], 1);
    }
}

PrefixCode prefixCodeFor(const TreeChoice &choice) {
    PrefixCode code;
    for (int k = 0; k < 16; ++k) {
        code.length[choice.order[k]] = kTreeLengths[choice.tree][k];
        code.code[choice.order[k]] = kTreeCodes[choice.tree][k];
    }
    return code;
}

}  // namespace tavi::video
