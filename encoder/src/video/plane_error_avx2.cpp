// AVX2 version of the plane error (plane_error.h): vpsadbw over 32 bytes.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "video/plane_error.h"

// Headers first: only the code below is compiled for AVX2.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace tavi::video {

uint64_t sumAbsDifferenceAvx2(const uint8_t *a, const uint8_t *b, size_t n) {
    __m256i sums = _mm256_setzero_si256();
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(a + i));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(b + i));
        sums = _mm256_add_epi64(sums, _mm256_sad_epu8(x, y));
    }
    alignas(32) uint64_t quarters[4];
    _mm256_store_si256(reinterpret_cast<__m256i *>(quarters), sums);
    return quarters[0] + quarters[1] + quarters[2] + quarters[3] +
           sumAbsDifferenceSse2(a + i, b + i, n - i);
}

}  // namespace tavi::video

#pragma GCC pop_options
#endif
