// The error of a coded plane: the sum of absolute differences between its
// reconstruction and its source. The kernel has a plain version
// (plane_error.cpp) and SSE2 and AVX2 versions (plane_error_sse2.cpp,
// plane_error_avx2.cpp) with the same results.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codec/simd_level.h"

namespace tavi::video {

class WorkerPool;

using AbsDifferenceKernel = uint64_t (*)(const uint8_t *a, const uint8_t *b, size_t n);

uint64_t sumAbsDifferenceScalar(const uint8_t *a, const uint8_t *b, size_t n);
#if defined(__x86_64__) || defined(__i386__)
uint64_t sumAbsDifferenceSse2(const uint8_t *a, const uint8_t *b, size_t n);
uint64_t sumAbsDifferenceAvx2(const uint8_t *a, const uint8_t *b, size_t n);
#endif

// The kernel of one level (the best the processor has when it lacks that
// level), and the one in use.
AbsDifferenceKernel sumAbsDifferenceKernel(codec::SimdLevel level);
AbsDifferenceKernel sumAbsDifferenceKernel();

// The sum of |a[i] - b[i]| over i < n.
inline uint64_t sumAbsDifference(const uint8_t *a, const uint8_t *b, size_t n) {
    return sumAbsDifferenceKernel()(a, b, n);
}

// The same over two planes of width x height bytes, in bands on the
// threads of workers (null: on the calling thread alone).
uint64_t planeAbsDifference(WorkerPool *workers, const uint8_t *a, const uint8_t *b, uint32_t width,
                            uint32_t height);

}  // namespace tavi::video
