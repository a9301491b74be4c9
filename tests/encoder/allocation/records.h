// Block records with candidate lists given by hand.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "video/block_record.h"
#include "video/step_queue.h"

namespace allocation_test {

using tavi::video::BlockRecord;

// A record whose candidates have these (rate, error) pairs; types and
// parameters number them.
inline BlockRecord record(std::initializer_list<std::pair<int32_t, int32_t>> rateError,
                          uint8_t type = tavi::video::kIntra) {
    BlockRecord r{};
    for (auto [rate, error] : rateError) {
        r.types[r.count] = type;
        r.params[r.count] = static_cast<uint16_t>(r.count);
        r.rates[r.count] = rate;
        r.errors[r.count] = error;
        ++r.count;
    }
    return r;
}

inline std::vector<int> chosen(const std::vector<BlockRecord> &records) {
    std::vector<int> c;
    for (const BlockRecord &r : records) c.push_back(r.chosen);
    return c;
}

inline std::vector<tavi::video::StepEntry> queueFor(size_t count) {
    return std::vector<tavi::video::StepEntry>(count);
}

}  // namespace allocation_test
