// AVX2 kernels of the flattening (run_block.h): the ranges of 32 starts at
// once, and the growth of the SSE2 kernel compiled for AVX2.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "video/run_block.h"

// Library headers first: only the code below is compiled for AVX2.
#pragma GCC push_options
#pragma GCC target("avx2")

#include "video/run_block_x86.h"

namespace tavi::video {
namespace {

void segmentRanges(const uint8_t v[64], uint8_t range[16][64]) {
    uint8_t padded[64 + 16] = {};
    std::memcpy(padded, v, 64);
    for (int block = 0; block < 64; block += 32) {
        __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(padded + block));
        __m256i high = low;
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(range[0] + block), _mm256_setzero_si256());
        for (int n = 1; n < 16; ++n) {
            const __m256i x =
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(padded + block + n));
            low = _mm256_min_epu8(low, x);
            high = _mm256_max_epu8(high, x);
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(range[n] + block),
                                _mm256_sub_epi8(high, low));
        }
    }
}

void growSegment(const uint8_t v[64], int start, unsigned tolerance, SegmentMedians &m) {
    x86::growSegmentInRegister<true>(v, start, tolerance, m);
}

int32_t spreadError(const uint8_t *values, int n, uint8_t centre) {
    return x86::spreadErrorInRegisters(values, n, centre);
}

}  // namespace
}  // namespace tavi::video

#pragma GCC pop_options

namespace tavi::video {

const RunKernels kAvx2RunKernels = {segmentRanges, growSegment, spreadError};

}  // namespace tavi::video
#endif
