#include "video/spatial_candidates.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "codec/coefficient_coding.h"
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

void addPattern(CandidateList &list, const uint8_t block[64], const uint8_t v[64],
                const ErrorMeasure &measure, const Estimates &e) {
    // Prefix sums of the sorted values: the distances of a run of them to a
    // value come from where the value falls among them.
    int32_t prefix[65];
    prefix[0] = 0;
    for (int j = 0; j < 64; ++j) prefix[j + 1] = prefix[j] + v[j];
    // Sum of |c - v[j]| for j in [from, to), c within v[from] .. v[to - 1].
    const auto distance = [&](int c, int from, int to) {
        const int below =
            static_cast<int>(std::lower_bound(v + from, v + to, static_cast<uint8_t>(c)) - v);
        return c * (below - from) - (prefix[below] - prefix[from]) + (prefix[to] - prefix[below]) -
               c * (to - below);
    };
    int bestLo = -1, bestHi = -1, lastLo = -1, lastHi = -1;
    int32_t bestScore = INT32_MAX;
    for (int i = 1; i < 64 && bestScore > 0; ++i) {
        if (v[i] == v[i - 1]) continue;
        const int upper = 64 - i, middle = i + upper / 2;
        const int hi = upper % 2 == 1 ? v[middle] : (v[middle - 1] + v[middle]) / 2;
        const int lo = i % 2 == 1 ? (v[i / 2] + v[i / 2 + 1]) / 2 : v[i / 2];
        if (lo == lastLo && hi == lastHi) continue;
        lastLo = lo;
        lastHi = hi;
        const int32_t score = distance(lo, 0, i) + distance(hi, i, 64);
        if (score < bestScore) {
            bestScore = score;
            bestLo = lo;
            bestHi = hi;
        }
    }
    if (bestLo < 0) return;  // all values equal
    const unsigned param = static_cast<unsigned>(bestLo + 256 * bestHi);
    uint8_t recon[64];
    codePattern(block, 8, param, recon, 8);
    list.add(kPattern, e.s[3] + 2 * e.s[2], measure(recon), param);
}

void addIntra(CandidateList &list, const uint8_t block[64], const ErrorMeasure &measure,
              const Estimates &e) {
    int32_t coefs[64];
    codec::forwardDCT(block, 8, coefs);
    for (unsigned q = 0; q < unsigned{codec::kQuantLevels}; ++q) {
        int16_t quantised[64];
        if (!codec::quantiseIntra(coefs, q, quantised)) break;
        uint8_t recon[64];
        codec::inverseDCTIntra(recon, 8, quantised, q);
        list.add(kIntra, e.s[5] + 256 * int64_t{codec::coefficientBits(quantised)} + 1024,
                 measure(recon), q);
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
