// What the SIMD kernels of changed_colours.h share: a histogram kept in four
// tables, a pixel's place modulo 4 choosing the table, so that a run of one
// value does not wait on one counter, and the frame around their loops over
// blocks of 16 or 32 pixels.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavi::video {

class SpreadHistogram {
public:
    // Counts pixels[k] for every set bit k of mask.
    void count(const uint8_t *pixels, uint32_t mask) {
        for (; mask != 0; mask &= mask - 1) {
            const int k = __builtin_ctz(mask);
            ++tables_[k & 3][pixels[k]];
        }
    }

    void addTo(uint64_t histogram[256]) const {
        for (int v = 0; v < 256; ++v)
            histogram[v] += tables_[0][v] + tables_[1][v] + tables_[2][v] + tables_[3][v];
    }

private:
    uint64_t tables_[4][256] = {};
};

// Counts whole blocks of pixels from plane[i] (i >= 1, so that the pixel
// before can be loaded) while they fit before end; returns where it stopped.
using BlockLoop = size_t (*)(const uint8_t *plane, const uint8_t *reference, size_t i, size_t end,
                             SpreadHistogram &counts);

// A kernel of changed_colours.h made of a block loop for planes with a
// reference and one for planes without; the plain kernel takes the plane's
// first pixel and the pixels after the last whole block.
void countChangedInBlocks(BlockLoop withReference, BlockLoop alone, const uint8_t *plane,
                          const uint8_t *reference, size_t begin, size_t end,
                          uint64_t histogram[256]);

}  // namespace tavi::video
