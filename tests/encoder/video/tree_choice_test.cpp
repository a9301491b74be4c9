// Choice of a bundle's tree and order, and its header.
#include "video/tree_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "bits.h"
#include "codec/prefix_trees.h"

namespace video_test {
namespace {

using namespace tavi::video;

// The tree choice as first written, one tree after the other with nothing
// shared between them: the faster choice must give the same result, field
// for field.
namespace plain {

using tavi::codec::kTreeCount;
using tavi::codec::kTreeLengths;

uint64_t codedBits(int tree, const uint8_t order[16], const uint32_t freq[16]) {
    uint64_t bits = 0;
    for (int k = 0; k < 16; ++k) bits += uint64_t{kTreeLengths[tree][k]} * freq[order[k]];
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

TreeChoice chooseTree(const uint32_t freq[16]) {
    // The wanted order: decreasing count, equal counts by increasing symbol.
    uint8_t wanted[16];
    std::iota(wanted, wanted + 16, 0);
    std::stable_sort(wanted, wanted + 16,
                     [freq](uint8_t a, uint8_t b) { return freq[a] > freq[b]; });

    TreeChoice best;
    std::iota(best.order, best.order + 16, 0);
    best.cost = 4 * std::accumulate(freq, freq + 16, uint64_t{0});

    uint8_t mergeOrders[4][16];
    uint8_t mergeBits[64];
    int levelEnd[4];
    for (int t = 1; t < kTreeCount; ++t) {
        TreeChoice c;
        c.tree = static_cast<uint8_t>(t);

        // Listed way: the first L wanted symbols, then the rest in order.
        uint64_t listedCost = UINT64_MAX;
        for (int count = 1; count <= 8; ++count) {
            uint8_t order[16];
            std::copy(wanted, wanted + count, order);
            int n = count;
            for (int s = 0; s < 16; ++s)
                if (std::find(wanted, wanted + count, s) == wanted + count)
                    order[n++] = static_cast<uint8_t>(s);
            const uint64_t cost = 3 + 4 * count + codedBits(t, order, freq);
            if (cost < listedCost) {
                listedCost = cost;
                c.listedCount = static_cast<uint8_t>(count);
                std::copy(order, order + 16, c.order);
            }
        }

        // Merge way: sort by each symbol's code length in the wanted order.
        uint8_t key[16];
        for (int k = 0; k < 16; ++k) key[wanted[k]] = kTreeLengths[t][k];
        mergeLevels(key, mergeOrders, mergeBits, levelEnd);
        uint64_t mergeCost = UINT64_MAX;
        int depth = 0;
        for (int d = 0; d < 4; ++d) {
            const uint64_t cost = 2 + levelEnd[d] + codedBits(t, mergeOrders[d], freq);
            if (cost < mergeCost) {
                mergeCost = cost;
                depth = d;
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
            c.cost = listedCost;
        }
        if (c.cost < best.cost) best = c;
    }
    return best;
}

}  // namespace plain

TEST(TreeChoice, AllCountsZeroTakesTreeZero) {
    const uint32_t freq[16] = {};
    const TreeChoice choice = chooseTree(freq);
    EXPECT_EQ(choice.tree, 0);
    EXPECT_EQ(choice.cost, 0u);
    Recorder r;
    writeTreeHeader(r.writer(), choice);
    EXPECT_EQ(r.since(0), "0000");
    const PrefixCode c = prefixCodeFor(choice);
    for (unsigned s = 0; s < 16; ++s) EXPECT_EQ(code(c, s), field(s, 4));
}

TEST(TreeChoice, DominantSymbolGetsTheOneBitCode) {
    uint32_t freq[16];
    for (uint32_t &f : freq) f = 1;
    freq[9] = 1000;
    const PrefixCode c = prefixCodeFor(chooseTree(freq));
    EXPECT_EQ(c.length[9], 1);
    for (unsigned s = 0; s < 16; ++s) EXPECT_GE(c.length[s], c.length[9]);
}

// The cost is the header after the tree number and flag plus the coded
// bits; no tree is dearer than tree 0 with its plain 4-bit codes.
TEST(TreeChoice, CostIsHeaderAndCodedBits) {
    std::mt19937 rng(31);
    for (int round = 0; round < 300; ++round) {
        uint32_t freq[16];
        uint64_t total = 0;
        const int shape = round % 3;
        for (int s = 0; s < 16; ++s) {
            freq[s] = shape == 0   ? static_cast<uint32_t>(rng() % 50)
                      : shape == 1 ? static_cast<uint32_t>(rng() % 4 == 0 ? rng() % 2000 : 0)
                                   : static_cast<uint32_t>(1000 >> (rng() % 11));
            total += freq[s];
        }
        const TreeChoice choice = chooseTree(freq);
        const PrefixCode c = prefixCodeFor(choice);
        uint64_t coded = 0;
        for (int s = 0; s < 16; ++s) coded += uint64_t{c.length[s]} * freq[s];
        Recorder r;
        writeTreeHeader(r.writer(), choice);
        const uint64_t header = choice.tree == 0 ? 0 : r.bitCount() - 5;
        EXPECT_EQ(choice.cost, header + coded) << round;
        EXPECT_LE(choice.cost, 4 * total) << round;
    }
}

void expectSameChoice(const uint32_t freq[16], const std::string &what) {
    const TreeChoice want = plain::chooseTree(freq), got = chooseTree(freq);
    std::string counts;
    for (int s = 0; s < 16; ++s) counts += std::to_string(freq[s]) + ' ';
    SCOPED_TRACE(what + ": " + counts);
    ASSERT_EQ(got.tree, want.tree);
    ASSERT_EQ(got.cost, want.cost);
    ASSERT_EQ(got.listed, want.listed);
    ASSERT_EQ(got.listedCount, want.listedCount);
    ASSERT_EQ(got.depth, want.depth);
    ASSERT_EQ(got.mergeBitCount, want.mergeBitCount);
    ASSERT_TRUE(std::equal(got.order, got.order + 16, want.order));
    ASSERT_TRUE(std::equal(got.mergeBits, got.mergeBits + 64, want.mergeBits));
}

// Tables where counts tie (between symbols, and so between trees, counts and
// merge depths), sit on the edges of the counting range, or are random.
TEST(TreeChoice, SameAsTheTreeByTreeChoice) {
    std::vector<std::pair<std::string, std::vector<uint32_t>>> tables;
    const auto add = [&](std::string what, auto countOf) {
        std::vector<uint32_t> t(16);
        for (int s = 0; s < 16; ++s) t[s] = static_cast<uint32_t>(countOf(s));
        tables.emplace_back(std::move(what), std::move(t));
    };
    add("all zero", [](int) { return 0; });
    for (const uint32_t n : {1u, 2u, 3u, 7u, 1000u, UINT32_MAX}) {
        add("all equal " + std::to_string(n), [n](int) { return n; });
        for (int one : {0, 5, 15})
            add("only one symbol", [n, one](int s) { return s == one ? n : 0; });
        add("two symbols", [n](int s) { return s == 3 || s == 12 ? n : 0; });
    }
    add("powers of two up", [](int s) { return 1u << s; });
    add("powers of two down", [](int s) { return 1u << (15 - s); });
    add("high powers of two", [](int s) { return 1u << (16 + s); });
    add("powers of two in pairs", [](int s) { return 1u << (s / 2 * 3); });
    add("huge near the top", [](int s) { return UINT32_MAX - static_cast<uint32_t>(s % 5); });
    add("huge and small", [](int s) { return s % 3 == 0 ? UINT32_MAX : s; });
    // Found by search: the listed and the merge way cost the same, at the
    // least the merge way can cost; a tree beats the best before it by one
    // bit with one listed symbol; the merge way does so with level 0 only;
    // the merge way wins with two levels that send the fewest decisions.
    for (const std::vector<uint32_t> &t : std::vector<std::vector<uint32_t>>{
             {6, 7, 2, 5, 2, 4, 1, 1, 0, 0, 1, 0, 2, 0, 0, 1},
             {2, 0, 7, 0, 73, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
             {14, 13, 0, 9, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
             {1, 21, 21, 1, 2, 2, 173, 21, 86, 86, 173, 86, 43, 86, 21, 86}})
        tables.emplace_back("tie at a bound", t);
    // Every set of symbols with count 1: ties everywhere.
    for (uint32_t mask = 0; mask < 1u << 16; mask += 7)
        add("mask", [mask](int s) { return mask >> s & 1; });
    std::mt19937 rng(77);
    for (int round = 0; round < 12000; ++round) {
        const int shape = round % 6;
        const unsigned top = 1 + rng() % (round / 6 % 2 ? 200 : 3000);
        add("random", [&](int) -> uint32_t {
            switch (shape) {
                case 0:
                    return rng() % 4;  // small, many ties
                case 1:
                    return rng() % 3 == 0 ? rng() % top : 0;  // sparse
                case 2:
                    return top >> (rng() % 12);  // geometric
                case 3:
                    return rng() % 5 == 0 ? top : rng() % 3;  // a few frequent
                case 4:
                    return rng() % 2 ? UINT32_MAX - rng() % 8 : rng();  // near 2^32
                default:
                    return rng() % top;
            }
        });
    }
    for (const auto &[what, t] : tables) {
        expectSameChoice(t.data(), what);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace video_test
