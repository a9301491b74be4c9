// Pattern blocks: every pixel becomes the nearer of two colours (the second
// one on equal distance); the block sends two colours and eight row bytes,
// bit j of a row byte selecting column j, bit value 0 the first colour sent.
#pragma once

#include <cstddef>
#include <cstdint>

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

}  // namespace tavi::video
