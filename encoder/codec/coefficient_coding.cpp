#include "codec/coefficient_coding.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "codec/bit_length.h"
#include "codec/coefficient_levels.h"
#include "codec/scans.h"
#include "codec/significance_list.h"

namespace tavi::codec {
namespace {

void code(BitWriter &out, const int16_t coefs[64]) {
    uint8_t m[64];
    uint16_t magnitude[64];
    unsigned top = 0;
    m[0] = 0;
    for (int k = 1; k < 64; ++k) {
        const int c = coefs[kCoefficientScan[k]];
        magnitude[k] = static_cast<uint16_t>(std::abs(c));
        m[k] = static_cast<uint8_t>(bitLength(magnitude[k]));
        if (m[k] > top) top = m[k];
    }
    out.put(top, 4);

    SignificanceList list;
    for (uint8_t start : {4, 24, 44}) {
        list.pushBack({start, kGroupOfTwenty,
                       static_cast<int8_t>(*std::max_element(m + start, m + start + 20))});
    }
    for (uint8_t k = 1; k <= 3; ++k) list.pushBack({k, kSingle, static_cast<int8_t>(m[k])});

    for (unsigned j = top; j >= 1; --j) {
        // The top bit of the magnitude is implied by the level.
        walkSignificance(out, list, m, j, [&](int k) {
            out.put(magnitude[k], j - 1);
            out.put(coefs[kCoefficientScan[k]] < 0 ? 1 : 0, 1);
        });
    }
}

// Bits an entry asks from level `from` down until it opens at `level` (the
// 1 included), or down to level 1 when it never opens; nothing when it only
// becomes visible after the last level.
inline unsigned span(unsigned from, unsigned level) {
    return from == 0 ? 0 : level != 0 ? from - level + 1 : from;
}

// Bits of coding four coefficients when their group opens at level j: a bit
// each, then the value of those at level j; the others wait at the front
// from level j-1 and send their value when they open.
inline unsigned fourBits(const uint8_t *m, unsigned j) {
    unsigned bits = 0;
    for (int k = 0; k < 4; ++k) bits += 1 + (m[k] == j ? j : span(j - 1, m[k]) + m[k]);
    return bits;
}

}  // namespace

void codeCoefficients(BitWriter &out, const int16_t coefs[64]) {
    code(out, coefs);
}

// The same count as the coding's walk, entry by entry: the candidate lists
// ask it for every quantiser of every block. The groups of four are 2x2
// squares of positions; the levels of sixteen and twenty are the maxima of
// theirs.
uint32_t coefficientBits(const int16_t coefs[64]) {
    // Top-left raster position and square of the scan's group of four at
    // scan positions 4g .. 4g+3 (its positions are p, p+1, p+8, p+9).
    static constexpr uint8_t kGroupCorner[16] = {0,  2,  4,  6,  20, 22, 16, 32,
                                                 34, 48, 50, 18, 36, 38, 52, 54};
    static constexpr uint8_t kGroupSquare[16] = {0, 1, 2, 3, 6, 7, 4, 8, 9, 12, 13, 5, 10, 11, 14, 15};
    CoefficientLevels levels;
    coefficientLevels(coefs, levels);
    // Square 0 holds the three single coefficients (its DC counts 0).
    unsigned top = 0;
    for (uint8_t square : levels.square) top = std::max<unsigned>(top, square);
    unsigned bits = 4;
    if (top == 0) return bits;
    for (int p : {1, 8, 9}) bits += span(top, levels.raster[p]) + levels.raster[p];
    const auto groupBits = [&](int g, unsigned j) {
        const uint8_t *corner = levels.raster + kGroupCorner[g];
        const uint8_t m[4] = {corner[0], corner[1], corner[8], corner[9]};
        return fourBits(m, j);
    };
    const auto four = [&](int g) -> unsigned { return levels.square[kGroupSquare[g]]; };
    for (int g0 : {1, 6, 11}) {  // the groups of twenty start at 4, 24 and 44
        const unsigned sixteen =
            std::max(std::max(four(g0 + 1), four(g0 + 2)), std::max(four(g0 + 3), four(g0 + 4)));
        const unsigned twenty = std::max(four(g0), sixteen);
        bits += span(top, twenty);
        if (twenty == 0) continue;
        bits += groupBits(g0, twenty);
        bits += span(twenty, sixteen);
        if (sixteen == 0) continue;
        for (int g = g0 + 1; g <= g0 + 4; ++g) {
            bits += span(sixteen, four(g));
            if (four(g) != 0) bits += groupBits(g, four(g));
        }
    }
    return bits;
}

}  // namespace tavi::codec
