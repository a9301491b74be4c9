// AVX2 version of the changed-pixel count (changed_colours.h).
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "video/changed_colours.h"
#include "video/changed_colours_blocks.h"

// Headers first: only the code below is compiled for AVX2.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace tavi::video {
namespace {

inline __m256i load(const uint8_t *p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

// The block loop (changed_colours_blocks.h), 32 pixels at a time.
template <bool kReference>
size_t countBlocks(const uint8_t *plane, const uint8_t *reference, size_t i, size_t end,
                   SpreadHistogram &counts) {
    const __m256i one = _mm256_set1_epi8(1);
    for (; i + 32 <= end; i += 32) {
        const __m256i v = load(plane + i);
        uint32_t kept =
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, load(plane + i - 1))));
        if constexpr (kReference) {
            // |v - r| <= 1 exactly where min(|v - r|, 1) is |v - r|.
            const __m256i r = load(reference + i);
            const __m256i distance =
                _mm256_or_si256(_mm256_subs_epu8(v, r), _mm256_subs_epu8(r, v));
            const __m256i near = _mm256_cmpeq_epi8(_mm256_min_epu8(distance, one), distance);
            kept |= static_cast<uint32_t>(_mm256_movemask_epi8(near));
        }
        counts.count(plane + i, ~kept);
    }
    return i;
}

}  // namespace

void countChangedAvx2(const uint8_t *plane, const uint8_t *reference, size_t begin, size_t end,
                      uint64_t histogram[256]) {
    countChangedInBlocks(countBlocks<true>, countBlocks<false>, plane, reference, begin, end,
                         histogram);
}

}  // namespace tavi::video

#pragma GCC pop_options
#endif
