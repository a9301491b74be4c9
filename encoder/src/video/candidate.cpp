/*
 * Copies a pruned candidate list into a block record and sets the record's current choice to its
 * first entry.
 */
#include "video/candidate.h"

#include <algorithm>

namespace tavi::video {

void storeCandidates(BlockRecord &record, const Candidate *list, int n, int32_t rateAdd) {
    // Negative counts store nothing; counts above kMaxCandidates are cut to it.
    n = std::clamp(n, 0, kMaxCandidates);
    record.count = static_cast<int8_t>(n);
    record.chosen = 0;
    record.nextStep = 0;
    for (int i = 0; i < n; ++i) {
        record.types[i] = list[i].type;
        record.params[i] = list[i].param;
        record.rates[i] = list[i].rate + rateAdd;
        record.errors[i] = list[i].error;
    }
    if (n > 0) {
        record.type = record.types[0];
        record.param = record.params[0];
        record.rate = record.rates[0];
        record.error = record.errors[0];
    } else {
        // An empty list leaves the record on kKeepEightByEight with zero cost.
        record.type = kKeepEightByEight;
        record.param = record.rate = record.error = 0;
    }
}

}  // namespace tavi::video
