// Run candidates of a block: the pixels read in the run scan that suits
// them best, flattened with a rising series of tolerances, each flattening
// one candidate; the series is pruned to its staircase.
#pragma once

#include <cstdint>

#include "video/candidate.h"
#include "video/run_block.h"

namespace tavi::video {

class ErrorMeasure;
struct Estimates;

// The run scan (0..15) with the smallest score, the first on ties; score =
// the sum of the steps between neighbours in scan order plus the number of
// those steps that are not 0.
int chooseRunScan(const uint8_t block[64]);
// The plain version, and the AVX2 version (run_scan_avx2.cpp; x86 only),
// which reads the block in all sixteen orders by byte shuffles.
int chooseRunScanScalar(const uint8_t block[64]);
int chooseRunScanAvx2(const uint8_t block[64]);

// Estimated cost of a flattened sequence as the run block cuts it, without
// the 4 bits of the scan index: per run a run length, a flag bit and one
// colour (repeat) or a colour per value (literal), and the extra colour.
int64_t runCost(const uint8_t flat[64], const Estimates &e);
// The same from the mask of equal neighbours (run_block.h).
int64_t runCostOfMask(uint64_t equalNext, const Estimates &e);

class RunCandidates {
public:
    // Adds the staircase of the block's run candidates (param = 256 * scan +
    // tolerance) to list. Tolerances run 0, then each time the smallest
    // range that ended a segment at the previous one, until no segment was
    // ended by the tolerance.
    void add(CandidateList &list, const uint8_t block[64], const ErrorMeasure &measure,
             const Estimates &e);

private:
    Candidate series_[257];
};

}  // namespace tavi::video
