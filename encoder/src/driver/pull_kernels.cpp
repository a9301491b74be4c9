#include "driver/pull_kernels.h"

#include <algorithm>
#include <cstdlib>

namespace tavi::driver {

void pullScalar(uint8_t *plane, const uint8_t *reconstruction, size_t size, uint32_t tolerance) {
    for (size_t i = 0; i < size; i++) {
        if (static_cast<uint32_t>(std::abs(plane[i] - reconstruction[i])) <= tolerance)
            plane[i] = reconstruction[i];
    }
}

PullKernel pullKernel(codec::SimdLevel level) {
#if defined(__x86_64__) || defined(__i386__)
    const codec::SimdLevel usable = std::min(level, codec::cpuSimdLevel());
    if (usable == codec::SimdLevel::kAvx2) return pullAvx2;
    if (usable == codec::SimdLevel::kSse2) return pullSse2;
#else
    (void)level;
#endif
    return pullScalar;
}

PullKernel pullKernel() {
    static const PullKernel active = pullKernel(codec::simdLevel());
    return active;
}

}  // namespace tavi::driver
