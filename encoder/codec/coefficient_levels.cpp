#include "codec/coefficient_levels.h"

#include <algorithm>
#include <cstdlib>

#include "codec/bit_length.h"
#include "codec/simd_level.h"

namespace tavi::codec {

void squareLevels(const int16_t coefs[64], SquareLevels &squares) {
    uint16_t magnitude[64];
    for (int i = 0; i < 64; ++i) magnitude[i] = static_cast<uint16_t>(std::abs(coefs[i]));
    magnitude[0] = 0;
    for (int s = 0; s < 16; ++s) {
        const uint16_t *m = magnitude + (s / 4) * 16 + (s % 4) * 2;
        const unsigned largest = std::max(std::max(m[0], m[1]), std::max(m[8], m[9]));
        squares.level[s] = static_cast<uint8_t>(bitLength(largest));
        squares.zeros[s] = static_cast<uint8_t>((m[0] == 0) + (m[1] == 0) + (m[8] == 0) + (m[9] == 0));
    }
}

// In squares the groups of twenty are the three quadrants other than the
// top left: each opens with its square in the top left quadrant (1, 4, 5),
// the group of sixteen being the rest of the quadrant. Summed per entry of
// the coding's walk from the top level `top` down:
// - A single coefficient asks its bit from the top level down to its own
//   level and then sends level - 1 bits and a sign: top + 1 bits, or top
//   flag bits when it is 0.
// - A group of four opened at level j, per coefficient of level m: its bit
//   at level j, then j - 1 value bits and a sign (m = j), or j - m flag bits
//   down to level m and m bits there (0 < m < j), or j - 1 flag bits
//   (m = 0): 1 + j bits, one less for a zero; 4 + 4j - zeros in all.
// - A group of four of level f in a sixteen of level S > 0 asks S - f + 1
//   bits until it opens (S when f = 0): S + 5 + 3f - zeros with its coding
//   when f > 0 (S plus the square's "extra"), S when f = 0.
// - A twenty of level T asks top - T + 1 bits until it opens (top when
//   T = 0), its first four then cost 4 + 4T - zeros, and its sixteen asks
//   T - S + 1 bits (T when S = 0): top + 5 + 4T - zeros when S = 0, and
//   top + 6 + 4T - zeros + 3S + the sixteen's extras when S > 0.
uint32_t levelsBits(const SquareLevels &squares) {
    const uint8_t *f = squares.level, *z = squares.zeros;
    unsigned top = 0;
    for (int s = 0; s < 16; ++s) top = std::max<unsigned>(top, f[s]);
    if (top == 0) return 4;
    unsigned extra[16];
    for (int s = 0; s < 16; ++s) extra[s] = f[s] != 0 ? 5u + 3u * f[s] - z[s] : 0u;
    // The singles, of which 4 - zeros[0] are nonzero (square 0 holds the DC,
    // taken as 0), and the three twenties.
    unsigned bits = 4 + (3 * top + 4 - z[0]);
    static constexpr uint8_t kFirst[3] = {1, 4, 5};
    static constexpr uint8_t kSixteen[3][4] = {{2, 3, 6, 7}, {8, 9, 12, 13}, {10, 11, 14, 15}};
    for (int g = 0; g < 3; ++g) {
        const uint8_t *b = kSixteen[g];
        const unsigned sixteen = std::max(std::max(f[b[0]], f[b[1]]), std::max(f[b[2]], f[b[3]]));
        const unsigned twenty = std::max<unsigned>(f[kFirst[g]], sixteen);
        const unsigned inner =
            sixteen != 0 ? 1 + 3 * sixteen + extra[b[0]] + extra[b[1]] + extra[b[2]] + extra[b[3]] : 0;
        bits += top + (twenty != 0 ? 5 + 4 * twenty - z[kFirst[g]] + inner : 0);
    }
    return bits;
}

uint32_t coefficientBitsScalar(const int16_t coefs[64]) {
    SquareLevels squares;
    squareLevels(coefs, squares);
    return levelsBits(squares);
}

CoefficientBitsKernel coefficientBitsKernel() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx2 = simdLevel() >= SimdLevel::kAvx2;
    if (avx2) return coefficientBitsAvx2;
#endif
    return coefficientBitsScalar;
}

}  // namespace tavi::codec
