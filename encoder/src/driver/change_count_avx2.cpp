// AVX2 version of the change count (change_count.h).
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "driver/change_count.h"

// Headers first: only the code below is compiled for AVX2.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace tavi::driver {

void countChangesAvx2(const uint8_t *plane, const uint8_t *reference, size_t size,
                      ChangeTables &tables) {
    // A byte changed where min(|p - r|, 3) is 3.
    const __m256i three = _mm256_set1_epi8(3);
    size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(plane + i));
        const __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(reference + i));
        const __m256i distance = _mm256_or_si256(_mm256_subs_epu8(p, r), _mm256_subs_epu8(r, p));
        const __m256i changed = _mm256_cmpeq_epi8(_mm256_min_epu8(distance, three), three);
        countMasked(plane + i, static_cast<uint32_t>(_mm256_movemask_epi8(changed)), tables);
    }
    countChangesSse2(plane + i, reference + i, size - i, tables);
}

}  // namespace tavi::driver

#pragma GCC pop_options
#endif
