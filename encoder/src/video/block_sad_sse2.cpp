// SSE2 versions of the sums of absolute differences (block_sad.h).
#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include "video/block_sad.h"
#include "video/block_sad_x86.h"

namespace tavi::video {
namespace {

int32_t sad8x8(const uint8_t *a, ptrdiff_t aStride, const uint8_t *b, ptrdiff_t bStride) {
    return x86::sad8x8(a, aStride, b, bStride);
}

int32_t sadDoubled(const uint8_t *area, ptrdiff_t stride, const uint8_t block[64]) {
    __m128i sum = _mm_setzero_si128();
    for (int y = 0; y < 8; ++y, area += 2 * stride) {
        const __m128i row = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(block + 8 * y));
        const __m128i doubled = _mm_unpacklo_epi8(row, row);
        const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i *>(area));
        const __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i *>(area + stride));
        sum = _mm_add_epi32(sum, _mm_sad_epu8(doubled, upper));
        sum = _mm_add_epi32(sum, _mm_sad_epu8(doubled, lower));
    }
    return x86::horizontalSum(sum);
}

// Every offset in visiting order with the whole sum: abandoning a sum early
// is slower than finishing it here, and the choice is the same.
void searchBlock(const uint8_t *src, const uint8_t *ref, ptrdiff_t stride, const uint8_t *,
                 const MotionOffsets &o, int &bestX, int &bestY) {
    const x86::SourceRows rows(src, stride);
    int32_t best = INT32_MAX;
    bestX = bestY = 0;
    for (int j = 0; j < o.ny; ++j) {
        const uint8_t *row = ref + o.ys[j] * stride;
        for (int i = 0; i < o.nx; ++i) {
            const int32_t sad = rows.sadTo(row + o.xs[i], stride);
            if (sad < best) {
                best = sad;
                bestX = o.xs[i];
                bestY = o.ys[j];
                if (best == 0) return;
            }
        }
    }
}

}  // namespace

const SadKernels kSse2SadKernels = {sad8x8, sadDoubled, searchBlock};

}  // namespace tavi::video
#endif
