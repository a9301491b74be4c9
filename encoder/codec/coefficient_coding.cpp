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

}  // namespace

void codeCoefficients(BitWriter &out, const int16_t coefs[64]) {
    code(out, coefs);
}

// The same count as the coding's walk, entry by entry: the candidate lists
// ask it for every quantiser of every block. The groups of four are 2x2
// squares of positions; the levels of sixteen and twenty are the maxima of
// theirs.
uint32_t coefficientBits(const int16_t coefs[64]) {
    // Square of the scan's group of four at scan positions 4g .. 4g+3.
    static constexpr uint8_t kGroupSquare[16] = {0, 1, 2, 3, 6, 7, 4, 8, 9, 12, 13, 5, 10, 11, 14, 15};
    CoefficientLevels levels;
    coefficientLevels(coefs, levels);
    // Square 0 holds the three single coefficients (its DC counts 0).
    unsigned top = 0;
    for (uint8_t square : levels.square) top = std::max<unsigned>(top, square);
    unsigned bits = 4;
    if (top == 0) return bits;
    // A single coefficient asks its bit from the top level down to its own
    // level and then sends level - 1 bits and a sign: top + 1 bits, or top
    // flag bits when it is 0.
    for (int p : {1, 8, 9}) bits += top + (levels.raster[p] != 0 ? 1 : 0);
    // A group of four opened at level j, per coefficient of level m: its bit
    // at level j, then j - 1 value bits and a sign (m = j), or j - m flag
    // bits down to level m and m bits there (0 < m < j), or j - 1 flag bits
    // (m = 0): 1 + j bits, one less for a zero.
    const auto groupBits = [&](int g, unsigned j) {
        return 4 * (1 + j) - levels.zeros[kGroupSquare[g]];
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
