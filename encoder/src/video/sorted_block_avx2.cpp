// AVX2 version of the sort of a block's values: a bitonic sorting network on
// the 64 bytes in two registers. Each merge of runs of k sorted values first
// compares every value with its mirror in its run of 2k (the smaller goes to
// the lower place), then with the value j = k/2, k/4, ..., 1 places away;
// the partners come from byte, word, lane and register shuffles, and a blend
// keeps the larger value in the upper place of each pair.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "video/sorted_block.h"

// Library headers first: only the code below is compiled for AVX2.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace tavi::video {
namespace {

// Byte shuffles within each 128-bit lane: the swap of neighbouring bytes and
// words, and the mirror of runs of 4, 8 and 16.
alignas(32) constexpr uint8_t kSwap1[32] = {1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14,
                                            1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14};
alignas(32) constexpr uint8_t kSwap2[32] = {2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13,
                                            2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13};
alignas(32) constexpr uint8_t kMirror4[32] = {3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12,
                                              3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12};
alignas(32) constexpr uint8_t kMirror8[32] = {7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8,
                                              7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8};
alignas(32) constexpr uint8_t kMirror16[32] = {15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,
                                               4,  3,  2,  1,  0,  15, 14, 13, 12, 11, 10,
                                               9,  8,  7,  6,  5,  4,  3,  2,  1,  0};
// Odd bytes: the upper place of pairs one apart.
alignas(32) constexpr uint8_t kOddBytes[32] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255,
                                               0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255,
                                               0, 255, 0, 255, 0, 255, 0, 255};

inline __m256i load(const uint8_t (&table)[32]) {
    return _mm256_load_si256(reinterpret_cast<const __m256i *>(table));
}

inline __m256i bytes(__m256i x, const uint8_t (&table)[32]) {
    return _mm256_shuffle_epi8(x, load(table));
}

// Partners: a shuffle of each register.
template <const uint8_t (&kTable)[32]>
struct Bytes {
    __m256i operator()(__m256i x) const { return bytes(x, kTable); }
};
template <int kOrder>
struct Groups {  // 32-bit groups within each 128-bit lane
    __m256i operator()(__m256i x) const { return _mm256_shuffle_epi32(x, kOrder); }
};
struct Lanes {
    __m256i operator()(__m256i x) const { return _mm256_permute4x64_epi64(x, 0x4E); }
};
struct Mirror32 {
    __m256i operator()(__m256i x) const { return Lanes()(bytes(x, kMirror16)); }
};

// The larger value at the upper place of each pair, by the size of the
// pair's distance or run: bytes, words, 32-bit groups of 4, 8 and 16 bytes.
struct UpperOdd {
    __m256i operator()(__m256i low, __m256i high) const {
        return _mm256_blendv_epi8(low, high, load(kOddBytes));
    }
};
struct Upper2 {
    __m256i operator()(__m256i low, __m256i high) const {
        return _mm256_blend_epi16(low, high, 0xAA);
    }
};
template <int kMask>
struct Upper {
    __m256i operator()(__m256i low, __m256i high) const {
        return _mm256_blend_epi32(low, high, kMask);
    }
};
using Upper4 = Upper<0xAA>;
using Upper8 = Upper<0xCC>;
using Upper16 = Upper<0xF0>;

template <class Partner, class Place>
[[gnu::always_inline]] inline void exchange(__m256i x[2]) {
#pragma GCC unroll 2
    for (int r = 0; r < 2; ++r) {
        const __m256i p = Partner()(x[r]);
        x[r] = Place()(_mm256_min_epu8(x[r], p), _mm256_max_epu8(x[r], p));
    }
}

// The pairs j places apart, j = from, from / 2, ..., 1.
[[gnu::always_inline]] inline void halfCleaners(__m256i x[2], int from) {
    if (from >= 16) exchange<Lanes, Upper16>(x);
    if (from >= 8) exchange<Groups<0x4E>, Upper8>(x);
    if (from >= 4) exchange<Groups<0xB1>, Upper4>(x);
    if (from >= 2) exchange<Bytes<kSwap2>, Upper2>(x);
    exchange<Bytes<kSwap1>, UpperOdd>(x);
}

}  // namespace

void sortBlockValuesAvx2(const uint8_t values[64], uint8_t sorted[64]) {
    __m256i x[2] = {_mm256_loadu_si256(reinterpret_cast<const __m256i *>(values)),
                    _mm256_loadu_si256(reinterpret_cast<const __m256i *>(values + 32))};
    // Runs of 2, 4, 8, 16 and 32 within each register.
    exchange<Bytes<kSwap1>, UpperOdd>(x);
    exchange<Bytes<kMirror4>, Upper2>(x);
    halfCleaners(x, 1);
    exchange<Bytes<kMirror8>, Upper4>(x);
    halfCleaners(x, 2);
    exchange<Bytes<kMirror16>, Upper8>(x);
    halfCleaners(x, 4);
    exchange<Mirror32, Upper16>(x);
    halfCleaners(x, 8);
    // All 64: the mirror of the lower register's place i is the upper
    // register's place 31 - i. The larger values stay mirrored, which leaves
    // them a sequence the half cleaners sort all the same.
    const __m256i mirrored = Mirror32()(x[1]);
    x[1] = _mm256_max_epu8(x[0], mirrored);
    x[0] = _mm256_min_epu8(x[0], mirrored);
    halfCleaners(x, 16);
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(sorted), x[0]);
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(sorted + 32), x[1]);
}

}  // namespace tavi::video

#pragma GCC pop_options
#endif
