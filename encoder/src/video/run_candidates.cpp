#include "video/run_candidates.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "codec/scans.h"
#include "codec/simd_level.h"
#include "video/candidate_pruning.h"
#include "video/run_block.h"
#include "video/spatial_candidates.h"

namespace tavi::video {

int chooseRunScan(const uint8_t block[64]) {
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx2 = codec::simdLevel() >= codec::SimdLevel::kAvx2;
    if (avx2) return chooseRunScanAvx2(block);
#endif
    return chooseRunScanScalar(block);
}

int chooseRunScanScalar(const uint8_t block[64]) {
    int best = 0;
    int32_t bestScore = INT32_MAX;
    for (int s = 0; s < codec::kRunScanCount; ++s) {
        const uint8_t *order = codec::kRunScans[s];
        int32_t score = 1;
        for (int k = 1; k < 64; ++k) {
            const int step = std::abs(block[order[k]] - block[order[k - 1]]);
            score += step + (step != 0 ? 1 : 0);
        }
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

// The cut walked with a mask of the positions p < 63 whose value equals the
// next one: a repeat run at p spans the set bits from p on (at most 16
// values), a literal run ends before the next set bit (at most 16 values).
int64_t runCost(const uint8_t flat[64], const Estimates &e) {
    return runCostOfMask(equalNeighbours(flat), e);
}

int64_t runCostOfMask(uint64_t equalNext, const Estimates &e) {
    const int64_t perRun = e.s[7] + 256;
    int64_t cost = 0;
    int p = 0;
    while (p < 63) {
        int n;
        if (equalNext >> p & 1) {
            n = std::min(16, 1 + std::countr_one(equalNext >> p));
            cost += perRun + e.s[2];
        } else {
            const uint64_t ahead = equalNext >> p;  // bit 0 clear
            n = std::min(16, ahead == 0 ? 64 - p : std::countr_zero(ahead));
            cost += perRun + n * e.s[2];
        }
        p += n;
    }
    if (p == 63) cost += e.s[2];
    return cost;
}

void RunCandidates::add(CandidateList &list, const uint8_t block[64], const ErrorMeasure &measure,
                        const Estimates &e) {
    const int scan = chooseRunScan(block);
    const uint8_t *order = codec::kRunScans[scan];
    uint8_t u[64];
    for (int k = 0; k < 64; ++k) u[k] = block[order[k]];

    // An 8x8 block's error is the same in scan order; a 16x16 area's is
    // measured against the pixels each value stands for.
    uint8_t quads[64][4];
    if (measure.doubled()) measure.quads(order, quads);
    FlatteningSeries flattenings(u, measure.doubled() ? quads : nullptr);
    int n = 0;
    unsigned tolerance = 0;
    for (;;) {
        const FlatSummary flat = flattenings.at(tolerance);
        series_[n++] = {static_cast<int32_t>(runCostOfMask(flat.equalNext, e) + 1024), flat.error,
                        static_cast<uint16_t>(256 * scan + tolerance), kRun};
        if (flat.stop >= 256) break;
        tolerance = flat.stop;
    }
    list.append(series_, pruneStaircase(series_, n));
}

}  // namespace tavi::video
