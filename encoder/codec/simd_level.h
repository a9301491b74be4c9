// Which instruction-set extensions the coder's kernels use. Every kernel has
// a plain C++ version and may have SSE2 and AVX2 versions that compute
// exactly the same results; the level in use is the processor's best,
// unless the environment variable TAVI_SIMD ("scalar", "sse2" or "avx2")
// asks for a lower one (for comparisons and tests).
#pragma once

namespace tavi::codec {

enum class SimdLevel : int { kScalar = 0, kSse2 = 1, kAvx2 = 2 };

// The best level this processor runs.
SimdLevel cpuSimdLevel();

// The level in use: cpuSimdLevel(), capped by TAVI_SIMD; fixed on first use.
SimdLevel simdLevel();

// "scalar", "sse2" or "avx2".
const char *simdLevelName(SimdLevel level);

}  // namespace tavi::codec
