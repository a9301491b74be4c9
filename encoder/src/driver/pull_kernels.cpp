/*
 * Holds the plain pull kernel and picks one kernel per SIMD level. The kernel in use is chosen on
 * the first call and kept.
 */
#include "driver/pull_kernels.h"

#include <algorithm>
#include <cstdlib>

namespace tavi::driver {

void pullScalar(uint8_t *plane, const uint8_t *reconstruction, size_t size, uint32_t tolerance) {
    for (size_t i = 0; i < size; i++) {
        // The bytes promote to int, so the difference is signed before abs. With tolerance 2, a
        // byte of 10 against a reconstruction byte of 12 becomes 12.
        if (static_cast<uint32_t>(std::abs(plane[i] - reconstruction[i])) <= tolerance)
            plane[i] = reconstruction[i];
    }
}

PullKernel pullKernel(codec::SimdLevel level) {
    return codec::kernelFor(level, pullScalar, TAVI_X86(pullSse2), TAVI_X86(pullAvx2));
}

PullKernel pullKernel() {
    static const PullKernel active = pullKernel(codec::simdLevel());
    return active;
}

}  // namespace tavi::driver
