// SSE2 kernels of the flattening (run_block.h).
#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "video/run_block.h"
#include "video/run_block_x86.h"

namespace tavi::video {
namespace {

// The running minimum and maximum of 16 starts at once, one value further
// each step.
void segmentRanges(const uint8_t v[64], uint8_t range[16][64]) {
    // The 16 zero bytes after v keep the loads at padded + block + n, up to byte 78, inside the
    // array; the ranges they feed are among the entries left undefined.
    uint8_t padded[64 + 16] = {};
    std::memcpy(padded, v, 64);
    for (int block = 0; block < 64; block += 16) {
        __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(padded + block));
        __m128i high = low;
        // A window of one value has range 0; low and high start at v[s] for the 16 starts s of
        // this block.
        _mm_storeu_si128(reinterpret_cast<__m128i *>(range[0] + block), _mm_setzero_si128());
        for (int n = 1; n < 16; ++n) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(padded + block + n));
            low = _mm_min_epu8(low, x);
            high = _mm_max_epu8(high, x);
            // This stores the range of v[s .. s + n]; high is never below low, so the byte
            // subtraction does not wrap.
            _mm_storeu_si128(reinterpret_cast<__m128i *>(range[n] + block), _mm_sub_epi8(high, low));
        }
    }
}

}  // namespace

// The median is read back from the stored sorted bytes, since SSE2 has no byte shuffle.
void growSegmentSse2(const uint8_t v[64], int start, unsigned tolerance, SegmentMedians &m) {
    x86::growSegmentInRegister<false>(v, start, tolerance, m);
}

int32_t spreadErrorSse2(const uint8_t *values, int n, uint8_t centre) {
    return x86::spreadErrorInRegisters(values, n, centre);
}

const RunKernels kSse2RunKernels = {segmentRanges, growSegmentSse2, spreadErrorSse2};

}  // namespace tavi::video
#endif
