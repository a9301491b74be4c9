// The coefficient bit count (coefficient_levels.h) on AVX2 registers, for
// the AVX2 files to include after their target switch: the squares come
// from the magnitudes and comparisons with zero of the rows in registers,
// and the sums of levelsBits run on four lanes: the top left quadrant (the
// singles) and the three twenties.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace tavi::codec::x86 {

// Bit lengths of eight magnitudes below 2^24 (32-bit lanes): the exponent of
// their single-precision values less 126, and 0 for 0.
[[gnu::always_inline]] inline __m256i bitLengths(__m256i magnitudes) {
    const __m256i exponent =
        _mm256_srli_epi32(_mm256_castps_si256(_mm256_cvtepi32_ps(magnitudes)), 23);
    return _mm256_max_epi32(_mm256_sub_epi32(exponent, _mm256_set1_epi32(126)),
                            _mm256_setzero_si256());
}

// Per square of rows 2k and 2k + 1 (four 32-bit lanes): the largest
// magnitude and the number of zeros.
[[gnu::always_inline]] inline void squaresOfRows(__m256i rows, bool first, __m128i &largest,
                                                 __m128i &zeros) {
    // |c| of -32768 is 32768: the magnitudes are compared unsigned.
    __m256i magnitude = _mm256_abs_epi16(rows);
    __m256i zero = _mm256_srli_epi16(_mm256_cmpeq_epi16(rows, _mm256_setzero_si256()), 15);
    if (first) {  // the DC counts as a zero of level 0
        magnitude = _mm256_and_si256(magnitude, _mm256_setr_epi16(0, -1, -1, -1, -1, -1, -1, -1, -1,
                                                                  -1, -1, -1, -1, -1, -1, -1));
        zero = _mm256_or_si256(zero,
                               _mm256_setr_epi16(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    }
    const __m128i columns =
        _mm_max_epu16(_mm256_castsi256_si128(magnitude), _mm256_extracti128_si256(magnitude, 1));
    largest =
        _mm_max_epu16(_mm_and_si128(columns, _mm_set1_epi32(0xFFFF)), _mm_srli_epi32(columns, 16));
    zeros = _mm_madd_epi16(
        _mm_add_epi16(_mm256_castsi256_si128(zero), _mm256_extracti128_si256(zero, 1)),
        _mm_set1_epi16(1));
}

// Of the squares of two square rows (eight 32-bit lanes, squares 4r .. 4r
// + 7): the two quadrants' values folded by op into lanes 0 (left) and 2
// (right).
template <class Op>
[[gnu::always_inline]] inline __m128i quadrants(__m256i squares, Op op) {
    const __m128i rows = op(_mm256_castsi256_si128(squares), _mm256_extracti128_si256(squares, 1));
    return op(rows, _mm_shuffle_epi32(rows, 0xB1));
}

// rows[k] holds the coefficients of rows 2k and 2k + 1 (raster order).
[[gnu::always_inline]] inline uint32_t coefficientBitsOfRows(const __m256i rows[4]) {
    __m128i largest[4], zeroCounts[4];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) squaresOfRows(rows[k], k == 0, largest[k], zeroCounts[k]);
    // Squares 0..7 and 8..15.
    const __m256i level[2] = {bitLengths(_mm256_set_m128i(largest[1], largest[0])),
                              bitLengths(_mm256_set_m128i(largest[3], largest[2]))};
    const __m256i zeros[2] = {_mm256_set_m128i(zeroCounts[1], zeroCounts[0]),
                              _mm256_set_m128i(zeroCounts[3], zeroCounts[2])};
    __m256i extra[2];
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
        const __m256i threeLevels =
            _mm256_add_epi32(level[h], _mm256_add_epi32(level[h], level[h]));
        extra[h] = _mm256_and_si256(
            _mm256_cmpgt_epi32(level[h], _mm256_setzero_si256()),
            _mm256_sub_epi32(_mm256_add_epi32(threeLevels, _mm256_set1_epi32(5)), zeros[h]));
    }
    const auto max = [](__m128i a, __m128i b) { return _mm_max_epi32(a, b); };
    const auto add = [](__m128i a, __m128i b) { return _mm_add_epi32(a, b); };
    const auto lanes02 = [](__m128i top, __m128i bottom) {
        return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(top), _mm_castsi128_ps(bottom),
                                               _MM_SHUFFLE(2, 0, 2, 0)));
    };
    // Lanes: top left quadrant, top right, bottom left, bottom right.
    const __m128i sixteen = lanes02(quadrants(level[0], max), quadrants(level[1], max));
    const __m128i extras = lanes02(quadrants(extra[0], add), quadrants(extra[1], add));
    // Squares 0, 1, 4, 5: the singles' square and the twenties' first fours.
    const __m128i first =
        _mm_unpacklo_epi64(_mm256_castsi256_si128(level[0]), _mm256_extracti128_si256(level[0], 1));
    const __m128i firstZeros =
        _mm_unpacklo_epi64(_mm256_castsi256_si128(zeros[0]), _mm256_extracti128_si256(zeros[0], 1));
    __m128i top = _mm_max_epi32(sixteen, _mm_shuffle_epi32(sixteen, 0x4E));
    top = _mm_max_epi32(top, _mm_shuffle_epi32(top, 0xB1));
    if (_mm_cvtsi128_si32(top) == 0) return 4;

    const __m128i zero = _mm_setzero_si128();
    const __m128i twenty = _mm_max_epi32(first, sixteen);
    const __m128i inner =
        _mm_and_si128(_mm_cmpgt_epi32(sixteen, zero),
                      _mm_add_epi32(_mm_add_epi32(_mm_set1_epi32(1), extras),
                                    _mm_add_epi32(sixteen, _mm_add_epi32(sixteen, sixteen))));
    const __m128i opened = _mm_and_si128(
        _mm_cmpgt_epi32(twenty, zero),
        _mm_add_epi32(
            _mm_sub_epi32(_mm_add_epi32(_mm_set1_epi32(5), _mm_slli_epi32(twenty, 2)), firstZeros),
            inner));
    const __m128i twenties = _mm_add_epi32(top, opened);
    // Lane 0: the three singles, 4 - zeros of square 0 of them nonzero.
    const __m128i singles = _mm_sub_epi32(
        _mm_add_epi32(_mm_add_epi32(top, _mm_add_epi32(top, top)), _mm_set1_epi32(4)), firstZeros);
    __m128i sum = _mm_blend_epi32(twenties, singles, 1);
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0x4E));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0xB1));
    return 4 + static_cast<uint32_t>(_mm_cvtsi128_si32(sum));
}

}  // namespace tavi::codec::x86
