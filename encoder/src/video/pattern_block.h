// Pattern blocks: every pixel becomes the nearer of two colours (the second
// one on equal distance); the block sends two colours and eight row bytes,
// bit j of a row byte selecting column j, bit value 0 the first colour sent.
// The coding has a plain version and SSE2 and AVX2 versions
// (pattern_block_sse2.cpp, pattern_block_avx2.cpp) with the same results.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codec/simd_level.h"

namespace tavi::video {

struct PatternCoding {
    uint8_t colours[2];  // in the order sent
    uint8_t rows[8];     // row 0 first
};

// Codes the 8x8 block src with param (first colour in bits 0..7, second in
// bits 8..15) and writes its reconstruction to dst. When fewer than 32
// pixels take the first colour the rows are inverted and the colours swapped.
PatternCoding codePattern(const uint8_t *src, ptrdiff_t srcStride, unsigned param, uint8_t *dst,
                          ptrdiff_t dstStride);

using PatternCoder = PatternCoding (*)(const uint8_t *src, ptrdiff_t srcStride, unsigned param,
                                       uint8_t *dst, ptrdiff_t dstStride);

PatternCoding codePatternScalar(const uint8_t *src, ptrdiff_t srcStride, unsigned param,
                                uint8_t *dst, ptrdiff_t dstStride);
#if defined(__x86_64__) || defined(__i386__)
PatternCoding codePatternSse2(const uint8_t *src, ptrdiff_t srcStride, unsigned param, uint8_t *dst,
                              ptrdiff_t dstStride);
PatternCoding codePatternAvx2(const uint8_t *src, ptrdiff_t srcStride, unsigned param, uint8_t *dst,
                              ptrdiff_t dstStride);
#endif

// The version of a level (the best the processor has when it lacks that
// level).
PatternCoder patternCoder(codec::SimdLevel level);

// The coding from the mask of the pixels that take the second colour (bit
// 8 * row + column): the rows, inverted with the colours swapped when fewer
// than 32 pixels take the first colour.
PatternCoding patternFromMask(uint64_t second, int c0, int c1);

}  // namespace tavi::video
