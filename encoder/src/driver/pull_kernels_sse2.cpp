// SSE2 version of the pull toward the reconstruction (pull_kernels.h).
#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include <algorithm>

#include "driver/pull_kernels.h"

namespace tavi::driver {

void pullSse2(uint8_t *plane, const uint8_t *reconstruction, size_t size, uint32_t tolerance) {
    // Every byte is within 255 of every other.
    const __m128i limit = _mm_set1_epi8(static_cast<char>(std::min<uint32_t>(tolerance, 255)));
    size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        auto *at = reinterpret_cast<__m128i *>(plane + i);
        const __m128i p = _mm_loadu_si128(at);
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i *>(reconstruction + i));
        // One saturating difference is always 0, so the OR gives |p - r| for each byte.
        const __m128i distance = _mm_or_si128(_mm_subs_epu8(p, r), _mm_subs_epu8(r, p));
        // min(distance, limit) equals distance exactly when distance <= limit, which gives an
        // all-ones mask for bytes to pull.
        const __m128i near = _mm_cmpeq_epi8(_mm_min_epu8(distance, limit), distance);
        // Takes r under the mask and p elsewhere.
        _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(near, r), _mm_andnot_si128(near, p)));
    }
    // Hands the tail of fewer than 16 bytes to the scalar kernel.
    pullScalar(plane + i, reconstruction + i, size - i, tolerance);
}

}  // namespace tavi::driver
#endif
