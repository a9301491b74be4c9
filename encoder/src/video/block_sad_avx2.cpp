// AVX2 versions of the sums of absolute differences (block_sad.h). The
// motion search measures eight horizontal offsets at once: each row's
// multiple sums of absolute differences (vmpsadbw) compare the row's left
// four pixels in one lane and its right four in the other with eight
// consecutive reference positions.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <algorithm>

#include "video/block_sad.h"
#include "video/block_sad_x86.h"

// Headers first: only the code below is compiled for AVX2.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace tavi::video {
namespace {

int32_t sadDoubled(const uint8_t *area, ptrdiff_t stride, const uint8_t block[64]) {
    __m256i sum = _mm256_setzero_si256();
    for (int y = 0; y < 8; ++y, area += 2 * stride) {
        const __m128i row = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(block + 8 * y));
        const __m256i doubled = _mm256_broadcastsi128_si256(_mm_unpacklo_epi8(row, row));
        const __m256i rows = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(area))),
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(area + stride)), 1);
        sum = _mm256_add_epi32(sum, _mm256_sad_epu8(doubled, rows));
    }
    const __m128i half =
        _mm_add_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
    return x86::horizontalSum(half);
}

// The sums of rows r and r + 1 of the block against the reference rows at
// base: lane 0 compares pixels 0-3 with reference bytes k .. k + 3, lane 1
// pixels 4-7 with bytes 4 + k .. 7 + k, for the eight offsets k.
inline __m256i twoRowSums(const __m256i source[8], int r, const uint8_t *base, ptrdiff_t stride) {
    const auto row = [&](int i) {
        return _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(base + i * stride)));
    };
    return _mm256_add_epi16(_mm256_mpsadbw_epu8(row(r), source[r], 0x28),
                            _mm256_mpsadbw_epu8(row(r + 1), source[r + 1], 0x28));
}

inline __m128i joinLanes(__m256i sums) {
    return _mm_add_epi16(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
}

// Sums of the eight offsets base .. base + 7 (pixels) of one row offset.
// When after four rows none of them is below `limit` (at most 0xFFFF) the
// search may abandon them: they come back as 0xFFFF.
inline __m128i eightOffsets(const __m256i source[8], const uint8_t *base, ptrdiff_t stride,
                            int32_t limit) {
    const __m256i top = _mm256_add_epi16(twoRowSums(source, 0, base, stride),
                                         twoRowSums(source, 2, base, stride));
    const __m128i half = joinLanes(top);
    if ((_mm_cvtsi128_si32(_mm_minpos_epu16(half)) & 0xFFFF) >= limit) return _mm_set1_epi16(-1);
    const __m256i bottom = _mm256_add_epi16(twoRowSums(source, 4, base, stride),
                                            twoRowSums(source, 6, base, stride));
    return _mm_add_epi16(half, joinLanes(bottom));
}

void searchBlock(const uint8_t *src, const uint8_t *ref, ptrdiff_t stride, const uint8_t *refEnd,
                 const MotionOffsets &o, int &bestX, int &bestY) {
    __m256i source[8];
    for (int r = 0; r < 8; ++r)
        source[r] = _mm256_broadcastsi128_si256(
            _mm_loadl_epi64(reinterpret_cast<const __m128i *>(src + r * stride)));
    const x86::SourceRows rows(src, stride);
    const int low = *std::min_element(o.xs, o.xs + o.nx);
    const int high = *std::max_element(o.xs, o.xs + o.nx);

    int32_t best = INT32_MAX;
    bestX = bestY = 0;
    const int count = high - low + 1;
    alignas(16) uint16_t sums[2 * 15 + 1 + 8];
    for (int j = 0; j < o.ny; ++j) {
        const uint8_t *row = ref + o.ys[j] * stride;
        __m128i smallest = _mm_set1_epi16(-1);
        for (int g = 0; g < count; g += 8) {
            const uint8_t *base = row + low + g;
            __m128i eight;
            if (refEnd - base >= 7 * stride + 16) {
                eight = eightOffsets(source, base, stride, std::min(best, 0xFFFF));
            } else {  // the loads would pass the end of the plane
                for (int k = 0; k < 8 && g + k < count; ++k)
                    sums[g + k] = static_cast<uint16_t>(rows.sadTo(base + k, stride));
                eight = _mm_load_si128(reinterpret_cast<const __m128i *>(sums + g));
            }
            if (count - g < 8) {  // offsets past the range never win
                const __m128i lane = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
                eight = _mm_or_si128(eight, _mm_cmpgt_epi16(lane, _mm_set1_epi16(
                                                                      static_cast<int16_t>(count - g - 1))));
            }
            _mm_store_si128(reinterpret_cast<__m128i *>(sums + g), eight);
            smallest = _mm_min_epu16(smallest, eight);
        }
        // The row offset's smallest sum; when it beats the best, the first
        // offset in visiting order that has it is the one the plain search
        // keeps.
        const int32_t rowBest = _mm_cvtsi128_si32(_mm_minpos_epu16(smallest)) & 0xFFFF;
        if (rowBest >= best) continue;
        best = rowBest;
        bestY = o.ys[j];
        for (int i = 0; i < o.nx; ++i) {
            if (sums[o.xs[i] - low] == rowBest) {
                bestX = o.xs[i];
                break;
            }
        }
        if (best == 0) return;
    }
}

}  // namespace
}  // namespace tavi::video

#pragma GCC pop_options

namespace tavi::video {

const SadKernels kAvx2SadKernels = {x86::sad8x8, sadDoubled, searchBlock};

}  // namespace tavi::video
#endif
