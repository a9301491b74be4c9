// AVX2 version of the run scan choice (run_candidates.h): the block is read
// in each scan order by byte shuffles of its four 16-byte quarters, and that
// order shifted by one place by a byte alignment across the two halves; the
// sum of the steps between neighbours then comes from vpsadbw and the count
// of nonzero steps from a byte comparison.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "codec/scans.h"
#include "video/run_candidates.h"

namespace tavi::video {
namespace {

// For each scan, half of the output (positions 0-31, 32-63) and quarter of
// the block: the shuffle that brings that quarter's pixels to their place
// (0x80 elsewhere).
struct ScanShuffles {
    alignas(32) uint8_t current[codec::kRunScanCount][2][4][32];

    ScanShuffles() {
        for (int s = 0; s < codec::kRunScanCount; ++s) {
            const uint8_t *order = codec::kRunScans[s];
            for (int p = 0; p < 64; ++p) {
                for (int quarter = 0; quarter < 4; ++quarter) {
                    current[s][p / 32][quarter][p % 32] =
                        order[p] / 16 == quarter ? static_cast<uint8_t>(order[p] % 16) : 0x80;
                }
            }
        }
    }
};

const ScanShuffles &scanShuffles() {
    static const ScanShuffles shuffles;
    return shuffles;
}

}  // namespace
}  // namespace tavi::video

// Library headers first: only the code below is compiled for AVX2.
#pragma GCC push_options
#pragma GCC target("avx2,popcnt")

namespace tavi::video {
namespace {

inline __m256i gather(const __m256i quarters[4], const uint8_t (*shuffles)[32]) {
    __m256i out = _mm256_shuffle_epi8(
        quarters[0], _mm256_load_si256(reinterpret_cast<const __m256i *>(shuffles[0])));
    for (int q = 1; q < 4; ++q)
        out = _mm256_or_si256(out, _mm256_shuffle_epi8(quarters[q], _mm256_load_si256(
                                                           reinterpret_cast<const __m256i *>(
                                                               shuffles[q]))));
    return out;
}

}  // namespace

int chooseRunScanAvx2(const uint8_t block[64]) {
    const ScanShuffles &shuffles = scanShuffles();
    __m256i quarters[4];
    for (int q = 0; q < 4; ++q)
        quarters[q] = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + 16 * q)));
    int best = 0;
    int32_t bestScore = INT32_MAX;
    for (int s = 0; s < codec::kRunScanCount; ++s) {
        const __m256i u[2] = {gather(quarters, shuffles.current[s][0]),
                              gather(quarters, shuffles.current[s][1])};
        // Each place's predecessor: byte 15 of the 128 bits before it
        // carried into byte 0. Place 0 gets 0 instead of itself: its
        // difference leaves the sum below and it counts as equal.
        const __m256i before[2] = {
            _mm256_alignr_epi8(u[0], _mm256_permute2x128_si256(u[0], u[0], 0x08), 15),
            _mm256_alignr_epi8(u[1], _mm256_permute2x128_si256(u[1], u[0], 0x03), 15)};
        const __m256i steps = _mm256_add_epi64(_mm256_sad_epu8(u[0], before[0]),
                                               _mm256_sad_epu8(u[1], before[1]));
        const uint32_t equalMask[2] = {
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(u[0], before[0]))) | 1,
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(u[1], before[1])))};
        const __m128i sum2 = _mm_add_epi64(_mm256_castsi256_si128(steps), _mm256_extracti128_si256(steps, 1));
        const int32_t sum = _mm_cvtsi128_si32(sum2) + _mm_cvtsi128_si32(_mm_srli_si128(sum2, 8)) -
                            block[codec::kRunScans[s][0]];
        const int equal = _mm_popcnt_u32(equalMask[0]) + _mm_popcnt_u32(equalMask[1]);
        const int32_t score = 1 + sum + (64 - equal);
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

}  // namespace tavi::video

#pragma GCC pop_options
#endif
