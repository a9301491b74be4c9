/*
 * Flattens 64 values, read in a scan order, into segments and cuts them into runs for coding.
 * flattenRuns greedily grows segments of up to 16 values while their max - min stays within the
 * tolerance, fills each with its median, and cutRuns splits the result into repeat and literal
 * runs. FlatteningSeries does the same growth across repeated calls through kernels picked by
 * processor level. It reuses segments whose stopping range still exceeds the tolerance; a segment
 * only ever grows between calls.
 */
#include "video/run_block.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tavi::video {

// Assumes n <= 16. An even count averages the middle pair rounding down: {3, 8} gives 5.
uint8_t medianOf(const uint8_t *values, int n) {
    // Insertion sort: at most 16 values.
    uint8_t sorted[16];
    for (int i = 0; i < n; ++i) {
        const uint8_t v = values[i];
        int j = i;
        for (; j > 0 && sorted[j - 1] > v; --j) sorted[j] = sorted[j - 1];
        sorted[j] = v;
    }
    if (n % 2 == 1) return sorted[n / 2];
    return static_cast<uint8_t>((sorted[n / 2 - 1] + sorted[n / 2]) / 2);
}

namespace {

// range[n][s] is max - min of v[s..s+n], for n < 16; entries with s + n >= 64 are left unwritten.
void segmentRanges(const uint8_t v[64], uint8_t range[16][64]) {
    for (int s = 0; s < 64; ++s) {
        int low = v[s], high = v[s];
        range[0][s] = 0;
        for (int n = 1; n < 16 && s + n < 64; ++n) {
            low = std::min<int>(low, v[s + n]);
            high = std::max<int>(high, v[s + n]);
            range[n][s] = static_cast<uint8_t>(high - low);
        }
    }
}

// Grows the segment that starts at `start` as far as the tolerance lets it,
// from where an earlier call left it, keeping its values sorted by
// insertion.
void growSegment(const uint8_t v[64], int start, unsigned tolerance, SegmentMedians &m) {
    // A segment ends at 16 values or at the end of the 64.
    const int limit = std::min(16, 64 - start);
    int length = m.length[start];
    uint8_t *sorted = m.sorted[start];
    if (length == 0) {
        sorted[0] = v[start];
        length = 1;
    }
    // 256 stays when the limit, not the tolerance, ended the segment.
    unsigned stop = 256;
    for (; length < limit; ++length) {
        const unsigned range = m.range[length][start];
        if (range > tolerance) {
            stop = range;
            break;
        }
        const uint8_t x = v[start + length];
        int j = length;
        for (; j > 0 && sorted[j - 1] > x; --j) sorted[j] = sorted[j - 1];
        sorted[j] = x;
    }
    const int median =
        length % 2 == 1 ? sorted[length / 2] : (sorted[length / 2 - 1] + sorted[length / 2]) / 2;
    int error = 0;
    // The error is the sum of distances from the median over the segment.
    for (int i = 0; i < length; ++i) error += std::abs(median - sorted[i]);
    noteSegment(m, start, length, median, error, stop);
}

int32_t spreadError(const uint8_t *values, int n, uint8_t centre) {
    int32_t error = 0;
    for (int i = 0; i < n; ++i) error += std::abs(values[i] - centre);
    return error;
}

}  // namespace

const RunKernels kScalarRunKernels = {segmentRanges, growSegment, spreadError};

const RunKernels &runKernels(codec::SimdLevel level) {
    return *codec::kernelFor(level, &kScalarRunKernels, TAVI_X86(&kSse2RunKernels),
                             TAVI_X86(&kAvx2RunKernels));
}

const RunKernels &runKernels() {
    static const RunKernels &active = runKernels(codec::simdLevel());
    return active;
}

FlatteningSeries::FlatteningSeries(const uint8_t v[64], const uint8_t (*quads)[4])
    : v_(v), doubled_(quads != nullptr), kernels_(runKernels()) {
    if (doubled_) {
        // In doubled mode the 64 x 4 quad values are copied, with 64 zero bytes after them.
        std::memcpy(quads_, quads, 64 * 4);
        std::memset(quads_ + 64 * 4, 0, 64);
    }
    kernels_.segmentRanges(v, medians_.range);
    medians_.rangesKnown = true;
}

FlatSummary FlatteningSeries::at(unsigned tolerance) {
    SegmentMedians &m = medians_;
    // The segments the tolerance does not let grow stay as they were.
    int i = 0;
    while (i < count_ && stopAt_[i] > tolerance) ++i;
    FlatSummary summary = i > 0 ? before_[i] : FlatSummary{256, 0, 0};
    if (i == count_ && i > 0) return summary;
    int start = i < count_ ? start_[i] : 0;
    // -1 when i is 0, so no median matches it and no shift by start - 1 = -1 occurs.
    int previousMedian = i > 0 ? m.median[start_[i - 1]] : -1;
    for (; start < 64; ++i) {
        // A segment met before keeps its length while the range that
        // stopped it stays above the tolerance.
        if (m.length[start] == 0 || m.stopAt[start] <= tolerance) {
            kernels_.growSegment(v_, start, tolerance, m);
            if (doubled_)
                quadErrors_[start] =
                    kernels_.spreadError(quads_ + 4 * start, 4 * m.length[start], m.median[start]);
        }
        before_[i] = summary;
        start_[i] = static_cast<uint8_t>(start);
        stopAt_[i] = m.stopAt[start];
        const uint8_t median = m.median[start];
        // The smallest range that stopped a segment; a tolerance at or above it would let that
        // segment grow.
        summary.stop = std::min<unsigned>(summary.stop, m.stopAt[start]);
        summary.error += doubled_ ? quadErrors_[start] : m.error[start];
        // Equal inside the segment, and with the segment before when the
        // medians agree.
        summary.equalNext |= m.inner[start];
        // Bit p of equalNext means flattened position p equals position p + 1; here it marks the
        // boundary with the previous segment.
        if (median == previousMedian) summary.equalNext |= uint64_t{1} << (start - 1);
        previousMedian = median;
        start += m.length[start];
    }
    count_ = i;
    before_[i] = summary;
    return summary;
}

void FlatteningSeries::values(uint8_t out[64]) const {
    for (int i = 0; i < count_; ++i)
        std::memset(out + start_[i], medians_.median[start_[i]], medians_.length[start_[i]]);
}

uint64_t equalNeighbours(const uint8_t v[64]) {
    uint64_t mask = 0;
    // Bit p is set when v[p] equals v[p + 1]; bit 63 stays clear.
    for (int p = 0; p < 63; ++p) mask |= uint64_t{v[p] == v[p + 1]} << p;
    return mask;
}

unsigned flattenRuns(const uint8_t v[64], unsigned tolerance, uint8_t out[64]) {
    unsigned smallestStop = 256;
    for (int start = 0; start < 64;) {
        int low = v[start], high = v[start];
        int end = start + 1;
        while (end < 64 && end - start < 16) {
            const int lo = std::min<int>(low, v[end]), hi = std::max<int>(high, v[end]);
            // Example: tolerance 2 and v 10, 11, 13: 13 makes the range 3 > 2, so the segment
            // stays {10, 11}, its median is 10, and the stop is 3.
            if (static_cast<unsigned>(hi - lo) > tolerance) {
                smallestStop = std::min(smallestStop, static_cast<unsigned>(hi - lo));
                break;
            }
            low = lo;
            high = hi;
            ++end;
        }
        std::fill(out + start, out + end, medianOf(v + start, end - start));
        start = end;
    }
    // 256 when no segment was cut by the tolerance.
    return smallestStop;
}

RunCut cutRuns(const uint8_t v[64]) {
    RunCut cut;
    int p = 0;
    while (p < 63) {
        int n = 1;
        const bool repeat = v[p] == v[p + 1];
        if (repeat) {
            while (n < 16 && p + n < 64 && v[p + n] == v[p]) ++n;
            cut.colours += 1;
        } else {
            // A literal run stops before a repeat begins; position 63 cannot
            // begin one, so it joins the run.
            while (n < 16 && p + n < 64 && !(p + n < 63 && v[p + n] == v[p + n + 1])) ++n;
            cut.colours += n;
        }
        cut.length[cut.count] = static_cast<uint8_t>(n);
        cut.repeat[cut.count] = repeat;
        ++cut.count;
        p += n;
    }
    // The runs stop one short when a run ends at 62, leaving position 63 alone, so its colour
    // counts separately.
    if (p == 63) {
        cut.extraColour = true;
        cut.colours += 1;
    }
    return cut;
}

}  // namespace tavi::video
