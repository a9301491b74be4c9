// SSE2 kernels of the flattening (run_block.h).
#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include <cstring>

#include "video/run_block.h"

namespace tavi::video {
namespace {

// The running minimum and maximum of 16 starts at once, one value further
// each step.
void segmentRanges(const uint8_t v[64], uint8_t range[16][64]) {
    uint8_t padded[64 + 16] = {};
    std::memcpy(padded, v, 64);
    for (int block = 0; block < 64; block += 16) {
        __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(padded + block));
        __m128i high = low;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(range[0] + block), _mm_setzero_si128());
        for (int n = 1; n < 16; ++n) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(padded + block + n));
            low = _mm_min_epu8(low, x);
            high = _mm_max_epu8(high, x);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(range[n] + block), _mm_sub_epi8(high, low));
        }
    }
}

// The values past `length` are taken as the median itself, so they add 0.
int segmentError(const uint8_t sorted[16], int length, int median) {
    const __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i *>(sorted));
    const __m128i m = _mm_set1_epi8(static_cast<char>(median));
    const __m128i inside = _mm_cmplt_epi8(_mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                                          _mm_set1_epi8(static_cast<char>(length)));
    const __m128i kept = _mm_or_si128(_mm_and_si128(inside, values), _mm_andnot_si128(inside, m));
    const __m128i sums = _mm_sad_epu8(kept, m);
    return _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
}

}  // namespace

const RunKernels kSse2RunKernels = {segmentRanges, segmentError};

int segmentErrorSse2(const uint8_t sorted[16], int length, int median) {
    return segmentError(sorted, length, median);
}

}  // namespace tavi::video
#endif
