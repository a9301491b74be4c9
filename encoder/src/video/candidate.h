// One way to code a block, with its estimated cost and the error it leaves,
// and the working list a block's candidates are gathered in before they are
// pruned and stored in its record.
#pragma once

#include <cstdint>

#include "video/block_record.h"

namespace tavi::video {

struct Candidate {
    int32_t rate;   // 1/256 bit
    int32_t error;  // sum of absolute differences to the source
    uint16_t param;
    uint8_t type;
};

class CandidateList {
public:
    static constexpr int kCapacity = 1024;

    void clear() { count_ = 0; }
    // Ignored once the list is full (no block comes near it).
    void add(uint8_t type, int64_t rate, int32_t error, uint32_t param) {
        if (count_ < kCapacity)
            items_[count_++] = {static_cast<int32_t>(rate), error, static_cast<uint16_t>(param),
                                type};
    }
    void append(const Candidate *items, int n) {
        for (int i = 0; i < n; ++i)
            add(items[i].type, items[i].rate, items[i].error, items[i].param);
    }

    Candidate *data() { return items_; }
    const Candidate *data() const { return items_; }
    int size() const { return count_; }
    void resize(int n) { count_ = n; }
    const Candidate &operator[](int i) const { return items_[i]; }

private:
    Candidate items_[kCapacity];
    int count_ = 0;
};

// Copies the first n (at most kMaxCandidates) candidates into the record
// with rateAdd added to every rate; the choice is left at candidate 0.
void storeCandidates(BlockRecord &record, const Candidate *list, int n, int32_t rateAdd);

}  // namespace tavi::video
