// Sums of absolute differences between 8x8 blocks, the error measure of the
// video coder, and the motion search's scan over offsets. The kernels have a
// plain version (block_sad.cpp) and SSE2 and AVX2 versions
// (block_sad_sse2.cpp, block_sad_avx2.cpp) with the same results; the
// processor's best is used (codec/simd_level.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "codec/simd_level.h"

namespace tavi::video {

// One row of 8 pixels.
inline int32_t rowSad(const uint8_t *a, const uint8_t *b) {
    int32_t sum = 0;
    for (int x = 0; x < 8; ++x) sum += std::abs(a[x] - b[x]);
    return sum;
}

// The 8x8 block a against the single value v.
inline int32_t blockSadTo(const uint8_t *a, ptrdiff_t aStride, int v) {
    int32_t sum = 0;
    for (int y = 0; y < 8; ++y, a += aStride)
        for (int x = 0; x < 8; ++x) sum += std::abs(a[x] - v);
    return sum;
}

// The offsets of one block's motion search, in visiting order along each
// axis (see motion_search.h).
struct MotionOffsets {
    const int8_t *xs;
    int nx;
    const int8_t *ys;
    int ny;
};

struct SadKernels {
    // 8x8 block a against 8x8 block b.
    int32_t (*sad8x8)(const uint8_t *a, ptrdiff_t aStride, const uint8_t *b, ptrdiff_t bStride);
    // The 16x16 area against the 8x8 block (stride 8) with each pixel doubled
    // in both directions.
    int32_t (*sadDoubled)(const uint8_t *area, ptrdiff_t stride, const uint8_t block[64]);
    // Of the reference blocks at ref + dy * stride + dx, visited row offset
    // by row offset in the given orders, the first with the smallest sum of
    // absolute differences to src (a zero sum ends the search); ref is the
    // reference at the block's own place, refEnd the end of the reference
    // plane (nothing at or past it is read). Returns dx and dy.
    void (*searchBlock)(const uint8_t *src, const uint8_t *ref, ptrdiff_t stride,
                        const uint8_t *refEnd, const MotionOffsets &offsets, int &bestX,
                        int &bestY);
};

// The kernels of one level (the best the processor has when it lacks that
// level), and those in use.
const SadKernels &sadKernels(codec::SimdLevel level);
const SadKernels &sadKernels();

inline int32_t blockSad(const uint8_t *a, ptrdiff_t aStride, const uint8_t *b, ptrdiff_t bStride) {
    return sadKernels().sad8x8(a, aStride, b, bStride);
}

// The per-level tables, defined beside their kernels.
extern const SadKernels kScalarSadKernels;
extern const SadKernels kSse2SadKernels;  // only with SSE2 (x86)
extern const SadKernels kAvx2SadKernels;  // only with AVX2 (x86)

}  // namespace tavi::video
