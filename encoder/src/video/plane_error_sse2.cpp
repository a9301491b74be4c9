// SSE2 version of the plane error (plane_error.h): psadbw sums eight bytes
// into each 64-bit half.
#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include "video/plane_error.h"

namespace tavi::video {

uint64_t sumAbsDifferenceSse2(const uint8_t *a, const uint8_t *b, size_t n) {
    __m128i sums = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + i));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(x, y));
    }
    alignas(16) uint64_t halves[2];
    _mm_store_si128(reinterpret_cast<__m128i *>(halves), sums);
    return halves[0] + halves[1] + sumAbsDifferenceScalar(a + i, b + i, n - i);
}

}  // namespace tavi::video
#endif
