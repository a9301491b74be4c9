#include "codec/coefficient_coding.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "codec/bit_length.h"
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
// ask it for every quantiser of every block. The levels of the groups of
// four come first; those of sixteen and twenty are their maxima.
uint32_t coefficientBits(const int16_t coefs[64]) {
    uint8_t m[64];
    m[0] = 0;
    for (int k = 1; k < 64; ++k)
        m[k] = static_cast<uint8_t>(
            bitLength(static_cast<uint32_t>(std::abs(coefs[kCoefficientScan[k]]))));
    uint8_t four[16];  // four[g]: level of positions 4g .. 4g+3 (g >= 1)
    unsigned top = std::max({m[1], m[2], m[3]});
    for (int g = 1; g < 16; ++g) {
        four[g] = std::max(std::max(m[4 * g], m[4 * g + 1]), std::max(m[4 * g + 2], m[4 * g + 3]));
        top = std::max<unsigned>(top, four[g]);
    }
    unsigned bits = 4;
    if (top == 0) return bits;
    for (int k = 1; k <= 3; ++k) bits += span(top, m[k]) + m[k];
    for (int start : {4, 24, 44}) {
        const int g0 = start / 4;
        const unsigned sixteen =
            std::max(std::max(four[g0 + 1], four[g0 + 2]), std::max(four[g0 + 3], four[g0 + 4]));
        const unsigned twenty = std::max<unsigned>(four[g0], sixteen);
        bits += span(top, twenty);
        if (twenty == 0) continue;
        bits += fourBits(m + start, twenty);
        bits += span(twenty, sixteen);
        if (sixteen == 0) continue;
        for (int g = g0 + 1; g <= g0 + 4; ++g) {
            bits += span(sixteen, four[g]);
            if (four[g] != 0) bits += fourBits(m + 4 * g, four[g]);
        }
    }
    return bits;
}

}  // namespace tavi::codec
