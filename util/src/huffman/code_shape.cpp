#include "huffman/code_shape.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace qel::huffman {

namespace {

// The list of entries still to be joined, heaviest first.
class SortedList {
public:
    SortedList(const uint32_t *counts, const CodeShape &shape) : counts_(counts), shape_(shape) {}

    uint64_t weight(uint32_t node) const {
        return node >= kInternal ? shape_.nodeWeight[node - kInternal] : counts_[node];
    }

    // Puts node behind every entry of equal or greater weight. When all
    // entries from that place on weigh the same, the first of them moves to
    // the end instead of shifting them all; this fixes the order among equal
    // weights and with it the exact shape of the tree.
    void insert(uint32_t node) {
        const size_t count = entries_.size();
        const uint64_t w = weight(node);
        size_t low = 0, high = count;
        while (low < high) {
            const size_t middle = (low + high) / 2;
            if (weight(entries_[middle]) < w)
                high = middle;
            else
                low = middle + 1;
        }
        const size_t place = low;
        if (place == count) {
            entries_.push_back(node);
        } else if (weight(entries_[place]) == weight(entries_[count - 1])) {
            entries_.push_back(entries_[place]);
            entries_[place] = node;
        } else {
            entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(place), node);
        }
    }

    size_t size() const { return entries_.size(); }
    uint32_t takeLast() {
        const uint32_t node = entries_.back();
        entries_.pop_back();
        return node;
    }
    uint32_t front() const { return entries_.front(); }
    void reserve(size_t n) { entries_.reserve(n); }

private:
    const uint32_t *counts_;
    const CodeShape &shape_;
    std::vector<uint32_t> entries_;
};

}  // namespace

void buildShape(const uint32_t *counts, uint32_t symbols, CodeShape &shape) {
    shape = CodeShape{};
    SortedList list(counts, shape);
    list.reserve(symbols);
    for (uint32_t symbol = 0; symbol < symbols; ++symbol) {
        if (counts[symbol] == 0) continue;
        list.insert(symbol);
        ++shape.leaves;
    }
    if (shape.leaves == 0) return;
    const uint32_t internal = shape.leaves - 1;
    shape.nodeWeight.resize(internal);
    shape.nodeZero.resize(internal);
    shape.nodeOne.resize(internal);
    while (list.size() >= 2) {
        const uint32_t one = list.takeLast();
        const uint32_t zero = list.takeLast();
        const uint32_t k = shape.internalNodes++;
        shape.nodeWeight[k] = list.weight(zero) + list.weight(one);
        shape.nodeZero[k] = zero;
        shape.nodeOne[k] = one;
        list.insert(kInternal + k);
    }
    shape.root = list.front();
}

namespace {

struct Visit {
    uint32_t node;
    uint32_t depth;
    uint32_t code;
};

// Walks every leaf with its depth and code; stops (false) when visit does.
template <class Leaf>
bool walkLeaves(const CodeShape &shape, Leaf visit) {
    if (shape.leaves == 0) return true;
    std::vector<Visit> stack{{shape.root, 0, 0}};
    while (!stack.empty()) {
        const Visit at = stack.back();
        stack.pop_back();
        if (at.node < kInternal) {
            if (!visit(at)) return false;
            continue;
        }
        const uint32_t k = at.node - kInternal;
        const uint32_t oneBit = at.depth < 32 ? 1u << at.depth : 0;
        stack.push_back({shape.nodeOne[k], at.depth + 1, at.code | oneBit});
        stack.push_back({shape.nodeZero[k], at.depth + 1, at.code});
    }
    return true;
}

}  // namespace

uint32_t deepestLeaf(const CodeShape &shape) {
    uint32_t deepest = 0;
    walkLeaves(shape, [&](const Visit &leaf) {
        deepest = std::max(deepest, leaf.depth);
        return true;
    });
    return deepest;
}

bool assignCodes(const CodeShape &shape, uint32_t *codes, uint8_t *lengths) {
    return walkLeaves(shape, [&](const Visit &leaf) {
        if (leaf.depth > kMaxCodeLength) return false;
        codes[leaf.node] = leaf.code;
        lengths[leaf.node] = static_cast<uint8_t>(leaf.depth);
        return true;
    });
}

}  // namespace qel::huffman
