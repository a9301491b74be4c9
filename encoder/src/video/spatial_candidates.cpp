#include "video/spatial_candidates.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "codec/dct.h"
#include "codec/quant_tables.h"
#include "codec/quantise.h"
#include "video/block_sad.h"
#include "video/pattern_block.h"

namespace tavi::video {

int32_t ErrorMeasure::operator()(const uint8_t recon[64]) const {
    const SadKernels &kernels = sadKernels();
    return doubled_ ? kernels.sadDoubled(source_, stride_, recon)
                    : kernels.sad8x8(source_, stride_, recon, 8);
}

void ErrorMeasure::quads(const uint8_t order[64], uint8_t out[64][4]) const {
    for (int k = 0; k < 64; ++k) {
        const uint8_t *p = source_ + (order[k] / 8) * 2 * stride_ + (order[k] % 8) * 2;
        out[k][0] = p[0];
        out[k][1] = p[1];
        out[k][2] = p[stride_];
        out[k][3] = p[stride_ + 1];
    }
}

uint8_t fillColour(const uint8_t *sorted, int n) {
    return static_cast<uint8_t>((sorted[n / 2 - 1] + sorted[n / 2]) / 2);
}

int32_t addFill(CandidateList &list, uint8_t colour, const ErrorMeasure &measure,
                const Estimates &e) {
    uint8_t recon[64];
    std::memset(recon, colour, sizeof recon);
    const int32_t error = measure(recon);
    list.add(kFill, e.s[2], error, colour);
    return error;
}

namespace {

// The sorted values of a block and their prefix sums: the distance of a run
// of them to a value comes from where the value falls among them.
struct SortedSums {
    explicit SortedSums(const uint8_t sorted[64]) : v(sorted) {
        prefix[0] = 0;
        for (int j = 0; j < 64; ++j) prefix[j + 1] = prefix[j] + v[j];
    }
    // Sum of |c - v[j]| for j in [from, to), given the number of all values
    // below c.
    int32_t distance(int c, int from, int to, int below) const {
        below = std::clamp(below, from, to);
        return c * (2 * below - from - to) - 2 * prefix[below] + prefix[from] + prefix[to];
    }
    // The number of values below c.
    int countBelow(int c) const {
        return static_cast<int>(std::lower_bound(v, v + 64, static_cast<uint8_t>(c)) - v);
    }
    const uint8_t *v;
    int32_t prefix[65];
};

// Every split between two different neighbouring values is scored by the
// distances of the values below it to their median and of those above to
// theirs, a split whose medians equal those of the split before it left
// out; the first smallest score wins (a score of 0 ends the search).
//
// Each median is a value v[a] or the mean of v[a] and v[a + 1]; the values
// below it are those below v[a] (the start of v[a]'s run of equal values),
// or up to a when the mean exceeds v[a]. So the search runs without
// branches on the values, two splits at a time: after 2a + 1 values the
// medians are the mean of v[a] and v[a + 1] and v[32 + a], after 2a + 2
// values v[a + 1] and the mean of v[32 + a] and v[33 + a]. The split and
// the score of each are packed into one key whose minimum is the first
// smallest score.
unsigned patternColours(const SortedSums &sums) {
    const uint8_t *v = sums.v;
    const int32_t *prefix = sums.prefix;
    uint8_t runStart[64];
    runStart[0] = 0;
    for (int j = 1; j < 64; ++j)
        runStart[j] = v[j] == v[j - 1] ? runStart[j - 1] : static_cast<uint8_t>(j);
    // The mean of v[a] and v[a + 1] and the number of values below it.
    const auto mean = [&](int a, int &below) {
        const int m = (v[a] + v[a + 1]) / 2;
        below = m > v[a] ? a + 1 : runStart[a];
        return m;
    };
    // The score of the split after i values, less prefix[64]: for a split
    // the counts lie within [0, i] and [i, 64], as the distances ask.
    const auto score = [&](int i, int lo, int belowLo, int hi, int belowHi) {
        return lo * (2 * belowLo - i) + hi * (2 * belowHi - i - 64) -
               2 * (prefix[belowLo] + prefix[belowHi]) + 2 * prefix[i];
    };
    const int32_t total = prefix[64];
    int32_t best = INT32_MAX;
    int lastMedians = -1;
    const auto consider = [&](int i, int lo, int belowLo, int hi, int belowHi) {
        const int medians = lo + 256 * hi;
        const bool split = v[i] != v[i - 1];
        const bool scored = split && medians != lastMedians;
        lastMedians = split ? medians : lastMedians;
        const int32_t key = (score(i, lo, belowLo, hi, belowHi) + total) * 64 + i;
        best = std::min(best, scored ? key : INT32_MAX);
    };
    for (int a = 0; a < 32 && best >= 64; ++a) {
        int belowLo, belowHi;
        const int oddLo = mean(a, belowLo);
        consider(2 * a + 1, oddLo, belowLo, v[32 + a], runStart[32 + a]);
        if (a == 31) break;
        const int evenHi = mean(32 + a, belowHi);
        consider(2 * a + 2, v[a + 1], runStart[a + 1], evenHi, belowHi);
    }
    if (best == INT32_MAX) return 0;  // all values equal
    const int i = best % 64, a = (i - 1) / 2;
    int below;
    if (i % 2 == 1) return static_cast<unsigned>(mean(a, below) + 256 * v[32 + a]);
    return static_cast<unsigned>(v[a + 1] + 256 * mean(32 + a, below));
}

}  // namespace

unsigned patternColours(const uint8_t sorted[64]) {
    return patternColours(SortedSums(sorted));
}

void addPattern(CandidateList &list, const uint8_t block[64], const uint8_t sorted[64],
                const ErrorMeasure &measure, const Estimates &e) {
    const SortedSums sums(sorted);
    const unsigned param = patternColours(sums);
    if (param == 0) return;
    const int lo = static_cast<int>(param & 255), hi = static_cast<int>(param >> 8);
    int32_t error;
    if (measure.doubled()) {
        uint8_t recon[64];
        codePattern(block, 8, param, recon, 8);
        error = measure(recon);
    } else {
        // Each pixel takes the nearer colour, hi on equal distance (lo < hi):
        // those below (lo + hi + 1) / 2 take lo.
        const int split = sums.countBelow((lo + hi + 1) / 2);
        error = sums.distance(lo, 0, split, sums.countBelow(lo)) +
                sums.distance(hi, split, 64, sums.countBelow(hi));
    }
    list.add(kPattern, e.s[3] + 2 * e.s[2], error, param);
}

void addIntra(CandidateList &list, const uint8_t block[64], const ErrorMeasure &measure,
              const Estimates &e) {
    int32_t coefs[64];
    codec::forwardDCT(block, 8, coefs);
    for (unsigned q = 0; q < unsigned{codec::kQuantLevels}; ++q) {
        int16_t quantised[64];
        uint32_t bits;
        if (!codec::quantiseIntra(coefs, q, quantised, bits)) break;
        uint8_t recon[64];
        codec::inverseDCTIntra(recon, 8, quantised, q);
        list.add(kIntra, e.s[5] + 256 * int64_t{bits} + 1024, measure(recon), q);
    }
}

void addRaw(CandidateList &list, const uint8_t block[64], const ErrorMeasure &measure,
            const Estimates &e) {
    list.add(kRaw, 64 * e.s[2], measure(block), 0);
}

void addPatternRunsIntra(CandidateList &list, const uint8_t block[64], const uint8_t sorted[64],
                         const ErrorMeasure &measure, const Estimates &e, RunCandidates &runs) {
    addPattern(list, block, sorted, measure, e);
    runs.add(list, block, measure, e);
    addIntra(list, block, measure, e);
}

}  // namespace tavi::video
