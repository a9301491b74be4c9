// AVX2 version of the pull toward the reconstruction (pull_kernels.h).
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <algorithm>

#include "driver/pull_kernels.h"

// Headers first: only the code below is compiled for AVX2.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace tavi::driver {

void pullAvx2(uint8_t *plane, const uint8_t *reconstruction, size_t size, uint32_t tolerance) {
    // Every byte is within 255 of every other.
    const __m256i limit = _mm256_set1_epi8(static_cast<char>(std::min<uint32_t>(tolerance, 255)));
    size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        auto *at = reinterpret_cast<__m256i *>(plane + i);
        const __m256i p = _mm256_loadu_si256(at);
        const __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(reconstruction + i));
        const __m256i distance = _mm256_or_si256(_mm256_subs_epu8(p, r), _mm256_subs_epu8(r, p));
        const __m256i near = _mm256_cmpeq_epi8(_mm256_min_epu8(distance, limit), distance);
        _mm256_storeu_si256(at, _mm256_blendv_epi8(p, r, near));
    }
    pullSse2(plane + i, reconstruction + i, size - i, tolerance);
}

}  // namespace tavi::driver

#pragma GCC pop_options
#endif
