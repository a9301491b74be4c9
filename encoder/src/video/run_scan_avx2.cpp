// AVX2 version of the run scan choice (run_candidates.h): the block is read
// in each scan order, and in that order shifted by one, by byte shuffles of
// its four 16-byte quarters; the steps between neighbours then come from
// byte maxima and minima, their sum from vpsadbw and the count of nonzero
// steps from a byte comparison.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "codec/scans.h"
#include "video/run_candidates.h"

namespace tavi::video {
namespace {

// For each scan, half of the output (positions 0-31, 32-63) and quarter of
// the block: the shuffle that brings that quarter's pixels to their place
// (0x80 elsewhere). `previous` does the same for the scan shifted by one
// (position 0 takes the scan's first pixel, a step of 0).
struct ScanShuffles {
    alignas(32) uint8_t current[codec::kRunScanCount][2][4][32];
    alignas(32) uint8_t previous[codec::kRunScanCount][2][4][32];

    ScanShuffles() {
        for (int s = 0; s < codec::kRunScanCount; ++s) {
            const uint8_t *order = codec::kRunScans[s];
            for (int p = 0; p < 64; ++p) {
                const int from[2] = {order[p], order[p == 0 ? 0 : p - 1]};
                for (int quarter = 0; quarter < 4; ++quarter) {
                    current[s][p / 32][quarter][p % 32] =
                        from[0] / 16 == quarter ? static_cast<uint8_t>(from[0] % 16) : 0x80;
                    previous[s][p / 32][quarter][p % 32] =
                        from[1] / 16 == quarter ? static_cast<uint8_t>(from[1] % 16) : 0x80;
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
        __m256i steps = _mm256_setzero_si256();
        int equal = 0;
        for (int half = 0; half < 2; ++half) {
            const __m256i u = gather(quarters, shuffles.current[s][half]);
            const __m256i before = gather(quarters, shuffles.previous[s][half]);
            const __m256i step = _mm256_sub_epi8(_mm256_max_epu8(u, before), _mm256_min_epu8(u, before));
            steps = _mm256_add_epi64(steps, _mm256_sad_epu8(step, _mm256_setzero_si256()));
            equal += _mm_popcnt_u32(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(u, before))));
        }
        const __m128i sum2 = _mm_add_epi64(_mm256_castsi256_si128(steps), _mm256_extracti128_si256(steps, 1));
        const int32_t sum = _mm_cvtsi128_si32(sum2) + _mm_cvtsi128_si32(_mm_srli_si128(sum2, 8));
        // Position 0 compares the first pixel with itself.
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
