/*
 * Chooses the SIMD level once per process: the processor's best, lowered when TAVI_SIMD names a
 * level as simdLevelName spells it.
 */
#include "codec/simd_level.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tavi::codec {
namespace {

SimdLevel requestedLevel(SimdLevel best) {
    const char *text = std::getenv("TAVI_SIMD");
    if (text == nullptr) return best;
    for (SimdLevel level : {SimdLevel::kScalar, SimdLevel::kSse2, SimdLevel::kAvx2})
        if (std::strcmp(text, simdLevelName(level)) == 0) return std::min(level, best);
    return best;
}

}  // namespace

SimdLevel cpuSimdLevel() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return SimdLevel::kAvx2;
    if (__builtin_cpu_supports("sse2")) return SimdLevel::kSse2;
#endif
    return SimdLevel::kScalar;
}

SimdLevel simdLevel() {
    // A function-local static is initialised once, so the environment is read only on the first
    // call.
    static const SimdLevel level = requestedLevel(cpuSimdLevel());
    return level;
}

const char *simdLevelName(SimdLevel level) {
    switch (level) {
        case SimdLevel::kSse2:
            return "sse2";
        case SimdLevel::kAvx2:
            return "avx2";
        default:
            return "scalar";
    }
}

}  // namespace tavi::codec
