/*
 * Holds the plain versions of the SAD kernels and the lookup that picks a kernel table by SIMD
 * level. The argument-free sadKernels resolves the processor's level once, in a function-local
 * static, and returns that table on every later call.
 */
#include "video/block_sad.h"

#include <algorithm>

namespace tavi::video {
namespace {

int32_t sad8x8(const uint8_t *a, ptrdiff_t aStride, const uint8_t *b, ptrdiff_t bStride) {
    int32_t sum = 0;
    for (int y = 0; y < 8; ++y, a += aStride, b += bStride) sum += rowSad(a, b);
    return sum;
}

int32_t sadDoubled(const uint8_t *area, ptrdiff_t stride, const uint8_t block[64]) {
    int32_t sum = 0;
    for (int y = 0; y < 16; ++y, area += stride)
        for (int x = 0; x < 16; ++x) sum += std::abs(area[x] - block[(y / 2) * 8 + x / 2]);
    return sum;
}

// The sum, abandoned (returning at least best) as soon as a row brings it
// to best.
int32_t sadBelow(const uint8_t *a, const uint8_t *b, ptrdiff_t stride, int32_t best) {
    int32_t sum = 0;
    // With best 100, if the sum reaches 104 after some row, the rest are skipped. Since 104 is not
    // below best, that offset is rejected.
    for (int y = 0; y < 8 && sum < best; ++y, a += stride, b += stride) sum += rowSad(a, b);
    return sum;
}

void searchBlock(const uint8_t *src, const uint8_t *ref, ptrdiff_t stride, const uint8_t *,
                 const MotionOffsets &o, int &bestX, int &bestY) {
    // The strict test keeps the first offset of equal sums, and a zero sum ends both loops. With
    // no offsets, 0, 0 is returned. refEnd is not read here.
    int32_t best = INT32_MAX;
    bestX = bestY = 0;
    for (int j = 0; j < o.ny && best > 0; ++j) {
        const uint8_t *row = ref + o.ys[j] * stride;
        for (int i = 0; i < o.nx && best > 0; ++i) {
            const int32_t sad = sadBelow(src, row + o.xs[i], stride, best);
            if (sad < best) {
                best = sad;
                bestX = o.xs[i];
                bestY = o.ys[j];
            }
        }
    }
}

}  // namespace

const SadKernels kScalarSadKernels = {sad8x8, sadDoubled, searchBlock};

const SadKernels &sadKernels(codec::SimdLevel level) {
    return *codec::kernelFor(level, &kScalarSadKernels, TAVI_X86(&kSse2SadKernels),
                             TAVI_X86(&kAvx2SadKernels));
}

const SadKernels &sadKernels() {
    static const SadKernels &active = sadKernels(codec::simdLevel());
    return active;
}

}  // namespace tavi::video
