#include "codec/coefficient_levels.h"

#include <algorithm>
#include <cstdlib>

#include "codec/bit_length.h"
#include "codec/simd_level.h"

namespace tavi::codec {
void squareMaxima(CoefficientLevels &levels) {
    levels.raster[0] = 0;
    for (int s = 0; s < 16; ++s) {
        const uint8_t *top = levels.raster + (s / 4) * 16 + (s % 4) * 2;
        levels.square[s] = std::max(std::max(top[0], top[1]), std::max(top[8], top[9]));
        levels.zeros[s] = static_cast<uint8_t>((top[0] == 0) + (top[1] == 0) + (top[8] == 0) + (top[9] == 0));
    }
}

void coefficientLevelsScalar(const int16_t coefs[64], CoefficientLevels &levels) {
    for (int i = 0; i < 64; ++i)
        levels.raster[i] = static_cast<uint8_t>(bitLength(static_cast<uint32_t>(std::abs(coefs[i]))));
    squareMaxima(levels);
}

void coefficientLevels(const int16_t coefs[64], CoefficientLevels &levels) {
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx2 = simdLevel() >= SimdLevel::kAvx2;
    if (avx2) {
        coefficientLevelsAvx2(coefs, levels);
        return;
    }
#endif
    coefficientLevelsScalar(coefs, levels);
}

}  // namespace tavi::codec
