// AVX2 version of the coefficient levels: the bit length of a magnitude is
// the exponent of its single-precision value (exact below 2^24) less 126,
// and 0 for 0.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstring>

#include "codec/coefficient_levels.h"

// Library headers first: only the code below is compiled for AVX2.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace tavi::codec {
namespace {

// Bit lengths of eight magnitudes (32-bit lanes).
inline __m256i bitLengths(__m256i magnitudes) {
    const __m256i exponent =
        _mm256_srli_epi32(_mm256_castps_si256(_mm256_cvtepi32_ps(magnitudes)), 23);
    return _mm256_max_epi32(_mm256_sub_epi32(exponent, _mm256_set1_epi32(126)),
                            _mm256_setzero_si256());
}

}  // namespace

void coefficientLevelsAvx2(const int16_t coefs[64], CoefficientLevels &levels) {
    for (int half = 0; half < 2; ++half) {
        __m256i rows[4];
        for (int pair = 0; pair < 2; ++pair) {
            // |c| of -32768 is 32768: read the magnitudes as unsigned.
            const __m256i magnitudes = _mm256_abs_epi16(_mm256_loadu_si256(
                reinterpret_cast<const __m256i *>(coefs + 32 * half + 16 * pair)));
            rows[2 * pair] = bitLengths(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(magnitudes)));
            rows[2 * pair + 1] =
                bitLengths(_mm256_cvtepu16_epi32(_mm256_extracti128_si256(magnitudes, 1)));
        }
        // Bytes of four rows: the 32-bit groups come out as row 0 left, row
        // 1 left, ..., row 0 right, ...; put them back in raster order.
        const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(rows[0], rows[1]),
                                                  _mm256_packs_epi32(rows[2], rows[3]));
        const __m256i raster =
            _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
        // The DC does not count.
        const __m256i kept =
            half == 0 ? _mm256_and_si256(raster, _mm256_setr_epi8(0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                                  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1))
                      : raster;
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(levels.raster + 32 * half), kept);
        // Squares: each lane holds two rows; the larger of the rows, then
        // of neighbouring columns, lands in bytes 0, 2, 4, 6 of the lane.
        const __m256i rowPairs = _mm256_max_epu8(kept, _mm256_srli_si256(kept, 8));
        const __m256i squares = _mm256_max_epu8(rowPairs, _mm256_srli_epi16(rowPairs, 8));
        const __m256i picked = _mm256_shuffle_epi8(
            squares, _mm256_setr_epi8(0, 2, 4, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                      0, 2, 4, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1));
        const uint32_t upper = static_cast<uint32_t>(_mm256_cvtsi256_si32(picked));
        const uint32_t lower = static_cast<uint32_t>(_mm256_extract_epi32(picked, 4));
        std::memcpy(levels.square + 8 * half, &upper, 4);
        std::memcpy(levels.square + 8 * half + 4, &lower, 4);
        // Zeros: -1 per zero byte, summed the same way, then negated.
        const __m256i zero = _mm256_cmpeq_epi8(kept, _mm256_setzero_si256());
        const __m256i rowZeros = _mm256_add_epi8(zero, _mm256_srli_si256(zero, 8));
        const __m256i squareZeros = _mm256_sub_epi8(
            _mm256_setzero_si256(), _mm256_add_epi8(rowZeros, _mm256_srli_epi16(rowZeros, 8)));
        const __m256i zeroCounts = _mm256_shuffle_epi8(
            squareZeros, _mm256_setr_epi8(0, 2, 4, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                          0, 2, 4, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1));
        const uint32_t upperZeros = static_cast<uint32_t>(_mm256_cvtsi256_si32(zeroCounts));
        const uint32_t lowerZeros = static_cast<uint32_t>(_mm256_extract_epi32(zeroCounts, 4));
        std::memcpy(levels.zeros + 8 * half, &upperZeros, 4);
        std::memcpy(levels.zeros + 8 * half + 4, &lowerZeros, 4);
    }
}

}  // namespace tavi::codec

#pragma GCC pop_options
#endif
