/*
 * Blurs blue, green and red with a 3x3 kernel whose outer weights add to twelve: four corners of 1
 * and four sides of 2. Dividing by w + 12 therefore leaves a flat area unchanged, since (4v + 8v +
 * wv) / (w + 12) = v. Edge pixels reuse the middle row or column in place of missing neighbours.
 */
#include <cstddef>

#include "intake/picture_steps.h"

namespace tavi::intake {

namespace {

// Centre weight by strength 1 to 16; the divisor is the weight plus 12.
constexpr uint32_t kCentreWeight[16] = {288, 96, 48, 32, 22, 16, 12, 10, 8, 7, 6, 5, 4, 3, 2, 1};

}  // namespace

void smooth(uint8_t *destination, const uint8_t *source, int32_t sourcePitch, uint32_t width,
            uint32_t height, uint32_t strength) {
    if (strength == 0) strength = 1;
    // Strength 0 counts as 1, and strengths above 16 count as 16. At strength 1, w = 288 and the
    // divisor is 300, so a 200 pixel among zero neighbours becomes 57600 / 300 = 192.
    const uint32_t w = kCentreWeight[(strength > 16 ? 16 : strength) - 1];
    const uint32_t divisor = w + 12;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t *middle = source + static_cast<ptrdiff_t>(sourcePitch) * y;
        const uint8_t *above = y > 0 ? middle - sourcePitch : middle;
        const uint8_t *below = y + 1 < height ? middle + sourcePitch : middle;
        uint8_t *out = destination + static_cast<size_t>(y) * width * 4;
        for (uint32_t x = 0; x < width; ++x) {
            const size_t c = 4 * static_cast<size_t>(x);
            const size_t l = x > 0 ? c - 4 : c;
            const size_t r = x + 1 < width ? c + 4 : c;
            for (size_t b = 0; b < 3; ++b) {
                // The largest total is 1020 + 2 * 1020 + 288 * 255 = 76500, so the 32-bit sums
                // cannot overflow.
                const uint32_t corners = above[l + b] + above[r + b] + below[l + b] + below[r + b];
                const uint32_t sides = above[c + b] + below[c + b] + middle[l + b] + middle[r + b];
                out[c + b] =
                    static_cast<uint8_t>((corners + 2 * sides + w * middle[c + b]) / divisor);
            }
            out[c + 3] = middle[c + 3];
        }
    }
}

}  // namespace tavi::intake
