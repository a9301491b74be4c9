/*
 * The pattern coder is picked once by SIMD level and all codings go through it. The scalar version
 * builds the rows and the colour order itself, while the SIMD versions build a 64-bit mask and
 * share patternFromMask. Either way, the colour sent first covers at least 32 pixels.
 */
#include "video/pattern_block.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace tavi::video {

PatternCoding patternFromMask(uint64_t second, int c0, int c1) {
    PatternCoding coding;
    // Exactly 32 pixels of the second colour means no swap, the same outcome as the scalar test
    // firstCount < 32. With 40, the rows are inverted, so the set bits mark the 24 pixels of c0,
    // which is now sent second.
    const bool swap = std::popcount(second) > 32;  // fewer than 32 take the first colour
    if (swap) second = ~second;
    // Byte y of the mask is row y, with bit x marking column x.
    for (int y = 0; y < 8; ++y) coding.rows[y] = static_cast<uint8_t>(second >> (8 * y));
    coding.colours[0] = static_cast<uint8_t>(swap ? c1 : c0);
    coding.colours[1] = static_cast<uint8_t>(swap ? c0 : c1);
    return coding;
}

PatternCoding codePatternScalar(const uint8_t *src, ptrdiff_t srcStride, unsigned param,
                                uint8_t *dst, ptrdiff_t dstStride) {
    const int c0 = param & 255, c1 = param >> 8 & 255;
    PatternCoding coding;
    int firstCount = 0;
    for (int y = 0; y < 8; ++y, src += srcStride, dst += dstStride) {
        unsigned row = 0;
        for (int x = 0; x < 8; ++x) {
            // A strict comparison, so ties go to c1: with c0 10 and c1 20, a pixel of 15 takes 20.
            const bool first = std::abs(c0 - src[x]) < std::abs(c1 - src[x]);
            dst[x] = static_cast<uint8_t>(first ? c0 : c1);
            if (first)
                ++firstCount;
            else
                row |= 1u << x;
        }
        coding.rows[y] = static_cast<uint8_t>(row);
    }
    if (firstCount < 32) {
        for (uint8_t &row : coding.rows) row = static_cast<uint8_t>(~row);
        coding.colours[0] = static_cast<uint8_t>(c1);
        coding.colours[1] = static_cast<uint8_t>(c0);
    } else {
        coding.colours[0] = static_cast<uint8_t>(c0);
        coding.colours[1] = static_cast<uint8_t>(c1);
    }
    return coding;
}

PatternCoder patternCoder(codec::SimdLevel level) {
    return codec::kernelFor(level, codePatternScalar, TAVI_X86(codePatternSse2),
                            TAVI_X86(codePatternAvx2));
}

PatternCoding codePattern(const uint8_t *src, ptrdiff_t srcStride, unsigned param, uint8_t *dst,
                          ptrdiff_t dstStride) {
    // A function-local static, so the SIMD level is queried and the version chosen only on the
    // first call; C++ makes that initialisation thread-safe.
    static const PatternCoder active = patternCoder(codec::simdLevel());
    return active(src, srcStride, param, dst, dstStride);
}

}  // namespace tavi::video
