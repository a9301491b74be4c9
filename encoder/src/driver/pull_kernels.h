// Kernels of pullPlane (pull_toward_reconstruction.h): every byte of plane
// within tolerance of the reconstruction's byte takes that byte. The plain
// version is in pull_kernels.cpp, the SSE2 and AVX2 versions beside it give
// the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codec/simd_level.h"

namespace tavi::driver {

using PullKernel = void (*)(uint8_t *plane, const uint8_t *reconstruction, size_t size,
                            uint32_t tolerance);

void pullScalar(uint8_t *plane, const uint8_t *reconstruction, size_t size, uint32_t tolerance);
#if defined(__x86_64__) || defined(__i386__)
void pullSse2(uint8_t *plane, const uint8_t *reconstruction, size_t size, uint32_t tolerance);
void pullAvx2(uint8_t *plane, const uint8_t *reconstruction, size_t size, uint32_t tolerance);
#endif

// The kernel of one level (the best the processor has when it lacks that
// level), and the one in use.
PullKernel pullKernel(codec::SimdLevel level);
PullKernel pullKernel();

}  // namespace tavi::driver
