/*
 * Sorts a block's 64 byte values ascending, using the AVX2 network where available and otherwise
 * two stable counting passes, low nibble then high, so values with equal high nibbles keep their
 * low-nibble order.
 */
#include "video/sorted_block.h"

#include "codec/simd_level.h"

namespace tavi::video {
namespace {

// Stable placement of in[] by the four bits at shift.
void placeByNibble(const uint8_t in[64], uint8_t out[64], int shift) {
    uint8_t count[16] = {};
    for (int i = 0; i < 64; ++i) ++count[(in[i] >> shift) & 15];
    uint8_t next[16];
    // next[n] starts as the first slot of nibble n; for example, counts 3 and 5 for nibbles 0 and
    // 1 give starts 0, 3 and 8.
    for (int n = 0, at = 0; n < 16; ++n) {
        next[n] = static_cast<uint8_t>(at);
        at += count[n];
    }
    for (int i = 0; i < 64; ++i) out[next[(in[i] >> shift) & 15]++] = in[i];
}

}  // namespace

void sortBlockValuesScalar(const uint8_t values[64], uint8_t sorted[64]) {
    uint8_t byLow[64];
    placeByNibble(values, byLow, 0);
    placeByNibble(byLow, sorted, 4);
}

void sortBlockValues(const uint8_t values[64], uint8_t sorted[64]) {
#if defined(__x86_64__) || defined(__i386__)
    // Tested once, on the first call.
    static const bool avx2 = codec::simdLevel() >= codec::SimdLevel::kAvx2;
    if (avx2) {
        sortBlockValuesAvx2(values, sorted);
        return;
    }
#endif
    sortBlockValuesScalar(values, sorted);
}

}  // namespace tavi::video
