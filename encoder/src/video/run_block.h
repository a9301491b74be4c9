// Run blocks: the 64 pixels read in one of the 16 run scans, flattened
// within a tolerance and cut into repeat runs and literal runs.
#pragma once

#include <cstdint>

#include "codec/simd_level.h"

namespace tavi::video {

// What earlier flattenings of the same values learned about the segment
// that starts at each position: how far it reached within their
// tolerances, its median and error, and its values sorted. Since the
// tolerances of one sequence only rise, a segment only grows: the next
// flattening goes on from there. The ranges of every segment the sequence
// can have are worked out by the first flattening.
struct SegmentMedians {
    uint8_t length[64] = {};  // 0: not met yet
    uint8_t median[64];
    uint16_t error[64];   // sum of |median - value| over the segment
    uint16_t stopAt[64];  // the range that ends it at its length; 256: none
    uint64_t inner[64];   // its equal neighbours (bits start .. start + length - 2)
    alignas(16) uint8_t sorted[64][16];
    bool rangesKnown = false;
    alignas(32) uint8_t range[16][64];  // range[n][s]: of v[s .. s + n] (s + n < 64)
};

// Flattens v with tolerance t: segments of at most 16 values whose range
// (maximum - minimum) stays within t each take their median. Returns the
// smallest range that ended a segment, 256 when no segment was ended by the
// tolerance.
unsigned flattenRuns(const uint8_t v[64], unsigned tolerance, uint8_t out[64]);

// A flattening as the run candidates need it, from its segments alone: the
// value flattenRuns returns, the sum of |flattened - v|, and a mask whose
// bit p (p < 63) is set when flattened values p and p + 1 are equal.
struct FlatSummary {
    unsigned stop;
    int32_t error;
    uint64_t equalNext;
};

// The equal-neighbour mask of a sequence, as in FlatSummary.
uint64_t equalNeighbours(const uint8_t v[64]);

// Kernels of the flattening: the plain versions and SSE2 and AVX2 ones
// (run_block_sse2.cpp, run_block_avx2.cpp) with the same results.
struct RunKernels {
    // range[n][s] = maximum - minimum of v[s .. s + n] for every s + n < 64
    // (the other entries are left undefined).
    void (*segmentRanges)(const uint8_t v[64], uint8_t range[16][64]);
    // Grows the segment at `start` of m (whose ranges are known) as far as
    // the tolerance lets it, from where an earlier call left it, and sets
    // its length, median, error, stopAt and inner entries.
    void (*growSegment)(const uint8_t v[64], int start, unsigned tolerance, SegmentMedians &m);
    // The sum of |values[i] - centre| for i < n (n <= 64); may read the 64
    // bytes from values whatever n is.
    int32_t (*spreadError)(const uint8_t *values, int n, uint8_t centre);
};
// What a grown segment notes in m.
inline void noteSegment(SegmentMedians &m, int start, int length, int median, int error,
                        unsigned stop) {
    m.length[start] = static_cast<uint8_t>(length);
    m.median[start] = static_cast<uint8_t>(median);
    m.error[start] = static_cast<uint16_t>(error);
    m.stopAt[start] = static_cast<uint16_t>(stop);
    m.inner[start] = ((uint64_t{1} << (length - 1)) - 1) << start;
}

const RunKernels &runKernels(codec::SimdLevel level);
const RunKernels &runKernels();
extern const RunKernels kScalarRunKernels;
extern const RunKernels kSse2RunKernels;  // only with SSE2 (x86)
extern const RunKernels kAvx2RunKernels;  // only with AVX2 (x86)

// The flattenings of one sequence at rising tolerances. The segments before
// the first one a new tolerance lets grow stay as they were, so each
// flattening goes on from there with what those segments summed to, and
// the segments met again keep what they learned (SegmentMedians).
class FlatteningSeries {
public:
    // v (and quads) must stay in place while the series is used. quads
    // (optional): for each value of v the four pixels it stands for in a
    // picture doubled in both directions; the errors are then measured
    // against those.
    explicit FlatteningSeries(const uint8_t v[64], const uint8_t (*quads)[4] = nullptr);

    // The flattening with this tolerance, which must not be below the
    // previous call's.
    FlatSummary at(unsigned tolerance);
    // The flattened values of the last call.
    void values(uint8_t out[64]) const;

private:
    const uint8_t *v_;
    uint8_t quads_[64 * 4 + 64];  // with room for the kernels' reads
    bool doubled_;
    const RunKernels &kernels_;
    SegmentMedians medians_;
    int32_t quadErrors_[64];  // by segment start, with quads
    // The segments of the last flattening: where each starts, the range that
    // stopped it, and the summary of the segments before it (entry count_:
    // of all of them).
    int count_ = 0;
    uint8_t start_[65];
    uint16_t stopAt_[65];
    FlatSummary before_[65];
};

// Median of n values: the middle one, or the floor of the mean of the two
// middle ones.
uint8_t medianOf(const uint8_t *values, int n);

// How the run block cuts a flattened sequence: runs of up to 16 values,
// repeat runs (one colour) and literal runs (one colour per value), and when
// the runs end at position 63 one more colour for v[63].
struct RunCut {
    int count = 0;
    uint8_t length[64];
    bool repeat[64];
    bool extraColour = false;
    int colours = 0;  // colours the block sends
};
RunCut cutRuns(const uint8_t v[64]);

}  // namespace tavi::video
