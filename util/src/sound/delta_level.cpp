/*
 * Turns a quality from 0 to 99 into a delta mask and an error threshold, using separate tables for
 * 8-bit and 16-bit samples. Higher qualities keep fewer low bits of a delta and allow larger
 * errors.
 */
#include "sound/delta_level.h"

#include <algorithm>

namespace qel::sound {

namespace {

constexpr uint32_t kMask8[10] = {0xFF, 0xFE, 0xFE, 0xFC, 0xFC, 0xF8, 0xF8, 0xF0, 0xF0, 0xE0};
constexpr uint32_t kThreshold8[11] = {0, 1, 2, 2, 3, 6, 8, 12, 16, 24, 32};
constexpr uint32_t kMask16[10] = {0xFFFF, 0xFFFC, 0xFFF8, 0xFFF0, 0xFFC0,
                                  0xFF80, 0xFF00, 0xFE00, 0xFC00, 0xF800};
constexpr uint32_t kThreshold16[11] = {0, 4, 8, 16, 64, 128, 256, 512, 1024, 2048, 3072};

}  // namespace

DeltaLevel deltaLevel(uint32_t quality, bool sixteenBit) {
    // The clamp keeps t + 1 within the 11 threshold entries.
    quality = std::min(quality, 99u);
    const uint32_t t = quality / 10;
    const uint32_t u = quality % 10;
    const uint32_t *threshold = sixteenBit ? kThreshold16 : kThreshold8;
    const uint32_t mask = sixteenBit ? kMask16[t] : kMask8[t];
    // For 16-bit samples at quality 47: t = 4 and u = 7, so the mask is 0xFFC0 and the threshold
    // is 64 + 64 * 7 / 10 = 108.
    return {mask, threshold[t] + (threshold[t + 1] - threshold[t]) * u / 10};
}

}  // namespace qel::sound
