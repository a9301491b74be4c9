// SSE2 version of the changed-pixel count (changed_colours.h).
#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include "video/changed_colours.h"
#include "video/changed_colours_blocks.h"

namespace tavi::video {
namespace {

inline __m128i load(const uint8_t *p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

// The block loop (changed_colours_blocks.h), 16 pixels at a time.
template <bool kReference>
size_t countBlocks(const uint8_t *plane, const uint8_t *reference, size_t i, size_t end,
                   SpreadHistogram &counts) {
    const __m128i one = _mm_set1_epi8(1);
    for (; i + 16 <= end; i += 16) {
        const __m128i v = load(plane + i);
        // Bit k is set where pixel k equals the pixel before it; i >= 1 keeps the load at plane +
        // i - 1 inside the plane.
        uint32_t kept =
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, load(plane + i - 1))));
        if constexpr (kReference) {
            // |v - r| <= 1 exactly where min(|v - r|, 1) is |v - r|.
            const __m128i r = load(reference + i);
            // One of the two saturating differences is 0, so their OR is |v - r|; e.g. v 5, r 8
            // gives 0 | 3 = 3, and min(3, 1) is 1, not 3, so the pixel is not near.
            const __m128i distance = _mm_or_si128(_mm_subs_epu8(v, r), _mm_subs_epu8(r, v));
            const __m128i near = _mm_cmpeq_epi8(_mm_min_epu8(distance, one), distance);
            kept |= static_cast<uint32_t>(_mm_movemask_epi8(near));
        }
        // A 16-lane movemask fills only the low 16 bits, so the mask stops ~kept from counting
        // bits beyond the block.
        counts.count(plane + i, ~kept & 0xFFFF);
    }
    return i;
}

}  // namespace

void countChangedSse2(const uint8_t *plane, const uint8_t *reference, size_t begin, size_t end,
                      uint64_t histogram[256]) {
    countChangedInBlocks(countBlocks<true>, countBlocks<false>, plane, reference, begin, end,
                         histogram);
}

}  // namespace tavi::video
#endif
