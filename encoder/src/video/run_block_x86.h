// The growth of a run segment with its sorted values in one 128-bit
// register (run_block.h), shared by the SSE2 kernel and the AVX2 kernel,
// which compiles it for AVX2 (a byte broadcast is one instruction there).
// Included by those files only, after their target switch.
#pragma once

#include <emmintrin.h>
#include <tmmintrin.h>

#include <algorithm>

#include "video/run_block.h"

namespace tavi::video::x86 {
// Internal to each including file: the two copies are compiled for
// different targets and must not be merged.
namespace {

// The sorted values live in one register, the unused places holding 255:
// a value x goes in as min(sorted, max(sorted moved up one place, x)), which
// keeps the values not above x, puts x after them and moves the larger ones
// up. The error is one vpsadbw against the median, the unused places taken
// as the median itself.
// kByteShuffle: the median is picked by a byte shuffle (a kernel compiled
// for a target that has one) rather than read back from memory.
template <bool kByteShuffle>
inline void growSegmentInRegister(const uint8_t v[64], int start, unsigned tolerance, SegmentMedians &m) {
    const int limit = std::min(16, 64 - start);
    int length = m.length[start];
    uint8_t *stored = m.sorted[start];
    __m128i sorted;
    if (length == 0) {
        sorted = _mm_insert_epi16(_mm_set1_epi8(-1), 0xFF00 | v[start], 0);
        length = 1;
    } else {
        sorted = _mm_load_si128(reinterpret_cast<const __m128i *>(stored));
    }
    unsigned stop = 256;
    for (; length < limit; ++length) {
        const unsigned range = m.range[length][start];
        if (range > tolerance) {
            stop = range;
            break;
        }
        const __m128i x = _mm_set1_epi8(static_cast<char>(v[start + length]));
        sorted = _mm_min_epu8(sorted, _mm_max_epu8(_mm_slli_si128(sorted, 1), x));
    }
    _mm_store_si128(reinterpret_cast<__m128i *>(stored), sorted);
    __m128i med;
    if constexpr (kByteShuffle) {
        // The middle value (or the two, averaged down) in every byte.
        const __m128i upper = _mm_shuffle_epi8(sorted, _mm_set1_epi8(static_cast<char>(length / 2)));
        const __m128i lower =
            _mm_shuffle_epi8(sorted, _mm_set1_epi8(static_cast<char>((length - 1) / 2)));
        med = _mm_sub_epi8(_mm_avg_epu8(lower, upper),
                           _mm_and_si128(_mm_xor_si128(lower, upper), _mm_set1_epi8(1)));
    } else {
        const int middle = length % 2 == 1 ? stored[length / 2]
                                            : (stored[length / 2 - 1] + stored[length / 2]) / 2;
        med = _mm_set1_epi8(static_cast<char>(middle));
    }
    const int median = _mm_cvtsi128_si32(med) & 0xFF;
    const __m128i inside =
        _mm_cmplt_epi8(_mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                       _mm_set1_epi8(static_cast<char>(length)));
    const __m128i kept = _mm_or_si128(_mm_and_si128(inside, sorted), _mm_andnot_si128(inside, med));
    const __m128i sums = _mm_sad_epu8(kept, med);
    const int error = _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    noteSegment(m, start, length, median, error, stop);
}

// The sum of |values[i] - centre| for i < n, 16 values at a time; the places
// from n on are taken as the centre itself.
inline int32_t spreadErrorInRegisters(const uint8_t *values, int n, uint8_t centre) {
    const __m128i middle = _mm_set1_epi8(static_cast<char>(centre));
    const __m128i places = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m128i sums = _mm_setzero_si128();
    for (int i = 0; i < n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(values + i));
        const __m128i inside = _mm_cmplt_epi8(places, _mm_set1_epi8(static_cast<char>(n - i)));
        const __m128i kept = _mm_or_si128(_mm_and_si128(inside, x), _mm_andnot_si128(inside, middle));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(kept, middle));
    }
    return _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
}

}  // namespace
}  // namespace tavi::video::x86
