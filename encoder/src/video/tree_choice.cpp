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

// Bottom-up merge sort of the symbols 0..15 by key, a level at a time (runs
// of 1, 2, 4 and 8 merged). Of equal keys the head of the second run goes
// first when that run has fewer symbols left. The sequence holds each symbol
// with its key above it (keys are code lengths, below 16).
class MergeSort {
public:
    explicit MergeSort(const uint8_t key[16]) {
        for (int s = 0; s < 16; ++s) seq_[s] = static_cast<uint8_t>(key[s] << 4 | s);
    }

    // Without branches on the keys, which follow no pattern: each step
    // takes the head of one run, and sends a decision while both have some.
    void nextLevel() {
        uint8_t merged[16];
        for (int begin = 0; begin < 16; begin += 2 * run_) {
            int a = begin, b = begin + run_;
            const int aEnd = b, bEnd = b + run_;
            for (int n = begin; n < bEnd; ++n) {
                const int aLeft = aEnd - a, bLeft = bEnd - b;
                const int keyA = seq_[a] >> 4, keyB = seq_[b] >> 4;
                const bool decided = (aLeft > 0) & (bLeft > 0);
                const bool second =
                    (aLeft == 0) | (decided & ((keyB < keyA) | ((keyB == keyA) & (bLeft < aLeft))));
                bits[bitCount] = second ? 1 : 0;
                bitCount += decided ? 1 : 0;
                merged[n] = second ? seq_[b] : seq_[a];
                b += second ? 1 : 0;
                a += second ? 0 : 1;
            }
        }
        std::copy(merged, merged + 16, seq_);
        run_ *= 2;
    }

    // The symbol at position k after the levels so far.
    uint8_t symbol(int k) const { return seq_[k] & 15; }

    uint8_t bits[64];  // decisions of the levels so far (1: head of the second run taken)
    int bitCount = 0;

private:
    uint8_t seq_[17] = {};  // one more, read when the last run is used up
    int run_ = 1;
};

// The orders of the listed way, the same for every tree: the first L wanted
// symbols, then the others by increasing symbol (L = 1..8), with the counts
// of their symbols by code position; made as the trees first need them.
class ListedOrders {
public:
    ListedOrders(const uint8_t wanted[16], const uint32_t freq[16]) : freq_(freq) {
        for (int k = 0; k < 16; ++k) rank_[wanted[k]] = static_cast<uint8_t>(k);
    }

    const uint32_t *counts(int count) {
        for (; made_ < count; ++made_) {
            // Each symbol straight to its place: one of the first L at its
            // wanted place, any other after the first L and after the
            // smaller symbols that are not among them.
            const int listed = made_ + 1;
            int listedBelow = 0;
            for (int s = 0; s < 16; ++s) {
                const bool first = rank_[s] < listed;
                const int k = first ? rank_[s] : listed + s - listedBelow;
                order_[made_][k] = static_cast<uint8_t>(s);
                counts_[made_][k] = freq_[s];
                listedBelow += first ? 1 : 0;
            }
        }
        return counts_[count - 1];
    }
    // After counts(count).
    const uint8_t *order(int count) const { return order_[count - 1]; }

private:
    const uint32_t *freq_;
    uint8_t rank_[16];  // place of each symbol in the wanted order
    uint8_t order_[8][16];
    uint32_t counts_[8][16];
    int made_ = 0;
};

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
    ListedOrders listed(wanted, freq);

    // A tree's code lengths grow with the code position, so no order codes
    // the symbols in fewer bits than the wanted one. Costs only count where
    // they are lower than the best so far (the first tree of the lowest cost
    // wins), and this floor tells when a tree, a listed count or a merge
    // depth cannot get there.
    for (int t = 1; t < codec::kTreeCount; ++t) {
        const uint8_t *length = kTreeLengths[t];
        const uint64_t fewest = codedBits(length, wantedCounts);
        // The cheapest header is the listed way's with one symbol.
        if (fewest + 7 >= best.cost) continue;

        // Listed way: the first of the cheapest L wins; each further symbol
        // adds 4 header bits.
        uint64_t listedCost = UINT64_MAX;
        int listedCount = 0;
        for (int count = 1; count <= 8 && 3 + 4 * count + fewest < listedCost; ++count) {
            const uint64_t cost = 3 + 4 * count + codedBits(length, listed.counts(count));
            if (cost < listedCost) {
                listedCost = cost;
                listedCount = count;
            }
        }

        // Merge way: sort by each symbol's code length in the wanted order.
        // A depth matters only when it may cost less than the depths before
        // it (the first of the cheapest wins), no more than the listed way
        // (the merge way wins ties) and less than the best so far; each
        // level sends at least 8 decisions.
        uint8_t key[16];
        for (int k = 0; k < 16; ++k) key[wanted[k]] = length[k];
        MergeSort merge(key);
        const uint64_t mergeLimit = std::min(listedCost + 1, best.cost);
        uint64_t mergeCost = UINT64_MAX;
        int depth = 0, mergeBitCount = 0;
        uint8_t mergeOrder[16] = {};
        for (int d = 0; d < 4 && fewest + 10 + 8 * d < std::min(mergeCost, mergeLimit); ++d) {
            merge.nextLevel();
            uint32_t counts[16];
            for (int k = 0; k < 16; ++k) counts[k] = freq[merge.symbol(k)];
            const uint64_t cost = 2 + merge.bitCount + codedBits(length, counts);
            if (cost < mergeCost) {
                mergeCost = cost;
                depth = d;
                mergeBitCount = merge.bitCount;
                for (int k = 0; k < 16; ++k) mergeOrder[k] = merge.symbol(k);
            }
        }

        if (std::min(listedCost, mergeCost) >= best.cost) continue;
        best = TreeChoice();
        best.tree = static_cast<uint8_t>(t);
        best.listedCount = static_cast<uint8_t>(listedCount);
        if (mergeCost <= listedCost) {
            best.depth = static_cast<uint8_t>(depth);
            best.mergeBitCount = static_cast<uint8_t>(mergeBitCount);
            std::copy(merge.bits, merge.bits + mergeBitCount, best.mergeBits);
            std::copy(mergeOrder, mergeOrder + 16, best.order);
            best.cost = mergeCost;
        } else {
            best.listed = true;
            std::copy(listed.order(listedCount), listed.order(listedCount) + 16, best.order);
            best.cost = listedCost;
        }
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
