#include "video/spatial_candidates.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "codec/dct.h"
#include "codec/inverse_dct_kernels.h"
#include "codec/quant_tables.h"
#include "codec/quantise_kernels.h"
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
    // The number of values below c: a binary search without branches.
    int countBelow(int c) const {
        int below = 0;
        for (int step = 32; step > 0; step /= 2) below += v[below + step - 1] < c ? step : 0;
        return below + (v[below] < c ? 1 : 0);
    }
    const uint8_t *v;
    int32_t prefix[65];
};

// Every split between two different neighbouring values is scored by the
// distances of the values below it to their median and of those above to
// theirs, a split whose medians equal those of the split before it left
// out; the first smallest score wins (a score of 0 ends the search).
//
// With 2a + 1 values below the split the medians are the mean of v[a] and
// v[a + 1] and v[32 + a]; with 2a + 2 values below, v[a + 1] and the mean of
// v[32 + a] and v[33 + a]. Each median lies between the values before and
// after one place (a + 1, 32 + a, 33 + a), so its distance to a run of
// sorted values is the sum of those at or after that place less the sum of
// those before, with the median itself counted once for each value before
// and taken off once for each after: the medians of 2a + 2 values and of
// 62 - 2a values have as many on each side, the lower one of 2a + 1 values
// one more before, the upper one of 63 - 2a values one more after. The
// scores are thus sums of prefix sums. The split and the score of each are
// packed into one key whose minimum is the first smallest score.
unsigned patternColours(const SortedSums &sums) {
    const uint8_t *v = sums.v;
    const int32_t *prefix = sums.prefix;
    const auto mean = [&](int a) { return (v[a] + v[a + 1]) / 2; };
    int32_t best = INT32_MAX;
    int32_t lastMedians = -1;
    // In masks rather than conditions, which the compiler would turn into
    // branches on the values.
    const auto consider = [&](int i, int lo, int hi, int32_t score) {
        const int32_t medians = lo + 256 * hi;
        const bool split = v[i] != v[i - 1];
        const int32_t scored = -static_cast<int32_t>(split & (medians != lastMedians));
        lastMedians = split ? medians : lastMedians;
        best = std::min(best, (score * 64 + i) | (~scored & INT32_MAX));
    };
    const int32_t total = prefix[64];
    for (int a = 0; a < 32 && best >= 64; ++a) {
        const int32_t lower = total - 2 * prefix[a + 1];
        const int oddLo = mean(a), oddHi = v[32 + a];
        consider(2 * a + 1, oddLo, oddHi,
                 lower + 2 * (prefix[2 * a + 1] - prefix[32 + a]) + oddLo - oddHi);
        if (a == 31) break;
        consider(2 * a + 2, v[a + 1], mean(32 + a),
                 lower + 2 * (prefix[2 * a + 2] - prefix[33 + a]));
    }
    if (best == INT32_MAX) return 0;  // all values equal
    const int i = best % 64, a = (i - 1) / 2;
    if (i % 2 == 1) return static_cast<unsigned>(mean(a) + 256 * v[32 + a]);
    return static_cast<unsigned>(v[a + 1] + 256 * mean(32 + a));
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
    // The kernels in use and the tables, once for all quantisers: the
    // reconstruction is the inverse transform's 64 pixels as they come.
    const codec::QuantTables &tables = codec::quantTables();
    const codec::QuantiseCountKernel quantise = codec::quantiseCountKernel();
    const codec::InverseTransform inverse = codec::inverseTransform();
    for (unsigned q = 0; q < unsigned{codec::kQuantLevels}; ++q) {
        int16_t quantised[64];
        uint32_t bits;
        if (!quantise(coefs, tables.intraQuant[q], quantised, bits)) break;
        uint8_t recon[64];
        inverse(quantised, tables.intraDequant[q], recon);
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
