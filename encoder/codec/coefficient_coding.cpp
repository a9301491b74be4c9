/*
 * Writes a block's AC coefficients by level: first the top level in 4 bits, then a significance
 * walk over three groups of twenty and three singles, from the top level down to 1. For each
 * position reported at level j, it sends that position's j - 1 lower magnitude bits and its sign.
 * The bit count comes from the kernel chosen in coefficient_levels.
 */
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
    // Position 0 is the DC, which is coded elsewhere, so its level is 0.
    m[0] = 0;
    for (int k = 1; k < 64; ++k) {
        const int c = coefs[kCoefficientScan[k]];
        magnitude[k] = static_cast<uint16_t>(std::abs(c));
        m[k] = static_cast<uint8_t>(bitLength(magnitude[k]));
        if (m[k] > top) top = m[k];
    }
    out.put(top, 4);

    SignificanceList list;
    // The three groups of twenty start at 4, 24 and 44, so together they cover scan positions 4 to
    // 63.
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

}  // namespace

void codeCoefficients(BitWriter &out, const int16_t coefs[64]) {
    code(out, coefs);
}

uint32_t coefficientBits(const int16_t coefs[64]) {
    return coefficientBitsKernel()(coefs);
}

}  // namespace tavi::codec
