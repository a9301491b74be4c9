// SSE2 version of the change count (change_count.h).
#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include "driver/change_count.h"

namespace tavi::driver {

// Works 16 bytes at a time and leaves a tail of fewer than 16 bytes to the scalar version. Because
// i is a multiple of 16, counting places from plane + i picks the same tables for the tail.
void countChangesSse2(const uint8_t *plane, const uint8_t *reference, size_t size,
                      ChangeTables &tables) {
    // A byte changed where min(|p - r|, 3) is 3.
    const __m128i three = _mm_set1_epi8(3);
    size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i *>(plane + i));
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i *>(reference + i));
        // Saturating subtraction both ways leaves one side at 0 and the other at the distance: p
        // 10 and r 14 give 0 | 4 = 4.
        const __m128i distance = _mm_or_si128(_mm_subs_epu8(p, r), _mm_subs_epu8(r, p));
        // SSE2 has no unsigned byte comparison, so taking the minimum and then testing for
        // equality checks for a distance of 3 or more. A distance of 4 gives 3 (changed); a
        // distance of 2 gives 2 (not changed).
        const __m128i changed = _mm_cmpeq_epi8(_mm_min_epu8(distance, three), three);
        countMasked(plane + i, static_cast<uint32_t>(_mm_movemask_epi8(changed)), tables);
    }
    countChangesScalar(plane + i, reference + i, size - i, tables);
}

}  // namespace tavi::driver
#endif
