// The candidates that code a block from its own pixels (fill, pattern, runs,
// intra, raw). An 8x8 block offers them on its pixels; a 16x16 high-plane
// block on its shrunk 8x8 version, its errors measured on the whole area
// against the pixel-doubled result.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tavimake.h"
#include "video/candidate.h"
#include "video/run_candidates.h"

namespace tavi::video {

// The error of an 8x8 reconstruction against the source it stands for.
class ErrorMeasure {
public:
    // The 8x8 block at source.
    static ErrorMeasure block(const uint8_t *source, ptrdiff_t stride) {
        return {source, stride, false};
    }
    // The 16x16 area at source, against the reconstruction doubled.
    static ErrorMeasure area(const uint8_t *source, ptrdiff_t stride) {
        return {source, stride, true};
    }
    int32_t operator()(const uint8_t recon[64]) const;
    // For a 16x16 area: the 2x2 source pixels each value of an 8x8 block
    // read in this order (raster positions) stands for.
    void quads(const uint8_t order[64], uint8_t out[64][4]) const;
    // True for a 16x16 area; an 8x8 block's error is the same for any
    // order of its pixels.
    bool doubled() const { return doubled_; }

private:
    ErrorMeasure(const uint8_t *source, ptrdiff_t stride, bool doubled)
        : source_(source), stride_(stride), doubled_(doubled) {}
    const uint8_t *source_;
    ptrdiff_t stride_;
    bool doubled_;
};

// The estimates in use, s[k] = estimate[k] of the plane.
struct Estimates {
    explicit Estimates(const TaviPlaneStats &stats) {
        for (int k = 0; k < 8; ++k) s[k] = stats.estimate[k];
    }
    int64_t s[8];
};

// The fill colour of a block: the floor of the mean of the two middle
// values of n sorted pixel values.
uint8_t fillColour(const uint8_t *sorted, int n);

// A fill candidate: rate s[2]; returns its error.
int32_t addFill(CandidateList &list, uint8_t colour, const ErrorMeasure &measure,
                const Estimates &e);

// The two colours of the pattern candidate of a block whose values sorted
// ascending are sorted: the smaller in bits 0..7, the larger in bits 8..15;
// 0 when all values are equal.
unsigned patternColours(const uint8_t sorted[64]);

// The pattern candidate of the 8x8 block (raster order) whose values sorted
// ascending are sorted; none when all values are equal. For an 8x8 block,
// block holds the pixels the measure compares with (its error then comes
// from the sorted values).
void addPattern(CandidateList &list, const uint8_t block[64], const uint8_t sorted[64],
                const ErrorMeasure &measure, const Estimates &e);

// The intra candidates of quantisers 0, 1, ... until every AC coefficient
// vanishes.
void addIntra(CandidateList &list, const uint8_t block[64], const ErrorMeasure &measure,
              const Estimates &e);

// The raw candidate: 64 colours.
void addRaw(CandidateList &list, const uint8_t block[64], const ErrorMeasure &measure,
            const Estimates &e);

// What follows the fill candidate in both lists: the pattern, the runs and
// the intra candidates of the 8x8 block, in that order.
void addPatternRunsIntra(CandidateList &list, const uint8_t block[64], const uint8_t sorted[64],
                         const ErrorMeasure &measure, const Estimates &e, RunCandidates &runs);

}  // namespace tavi::video
