// Which instruction-set extensions the coder's kernels use. Every kernel has
// a plain C++ version and may have SSE2 and AVX2 versions that compute
// exactly the same results; the level in use is the processor's best,
// unless the environment variable TAVI_SIMD ("scalar", "sse2" or "avx2")
// asks for a lower one (for comparisons and tests).
#pragma once

#include <type_traits>

namespace tavi::codec {

enum class SimdLevel : int { kScalar = 0, kSse2 = 1, kAvx2 = 2 };

// The best level this processor runs.
SimdLevel cpuSimdLevel();

// The level in use: cpuSimdLevel(), capped by TAVI_SIMD; fixed on first use.
SimdLevel simdLevel();

// "scalar", "sse2" or "avx2".
const char *simdLevelName(SimdLevel level);

// The version of a kernel (a function or a table's address) for `level`, or
// for the best level below it that the processor has. The SSE2 and AVX2
// versions exist on x86 only: name them through TAVI_X86, which stands for
// "none" elsewhere.
#if defined(__x86_64__) || defined(__i386__)
#define TAVI_X86(kernel) (kernel)
#else
#define TAVI_X86(kernel) nullptr
#endif
template <class Kernel>
Kernel kernelFor(SimdLevel level, Kernel scalar, std::type_identity_t<Kernel> sse2,
                 std::type_identity_t<Kernel> avx2) {
    const SimdLevel usable = level < cpuSimdLevel() ? level : cpuSimdLevel();
    if (usable == SimdLevel::kAvx2 && avx2 != nullptr) return avx2;
    if (usable >= SimdLevel::kSse2 && sse2 != nullptr) return sse2;
    return scalar;
}

}  // namespace tavi::codec
