/*
 * Each destination pixel averages two source pixels (a row pair or a column pair) or a 2x2 square,
 * and truncates the result. Alpha is averaged like the colour bytes. Source rows are read
 * sourcePitch apart, and destination rows are written packed.
 */
#include <cstddef>

#include "intake/picture_steps.h"

namespace tavi::intake {

namespace {

const uint8_t *row(const uint8_t *picture, int32_t pitch, uint32_t y) {
    return picture + static_cast<ptrdiff_t>(pitch) * y;
}

}  // namespace

void downscale(uint8_t *destination, const uint8_t *source, int32_t sourcePitch, uint32_t width,
               uint32_t height, uint32_t mode) {
    // Only mode 3 keeps the height, and only modes below 3 keep the width. Any mode above 5 would
    // halve both.
    const bool halveWidth = mode >= 3;
    const bool halveHeight = mode != 3;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t *top = row(source, sourcePitch, halveHeight ? 2 * y : y);
        // When the height is halved, destination row y reads source rows 2y and 2y + 1, so the
        // source must hold 2 x height rows. Otherwise bottom aliases top.
        const uint8_t *bottom = halveHeight ? top + sourcePitch : top;
        uint8_t *out = destination + static_cast<size_t>(y) * width * 4;
        for (uint32_t x = 0; x < width; ++x) {
            const size_t left = (halveWidth ? 2 * static_cast<size_t>(x) : x) * 4;
            const size_t right = halveWidth ? left + 4 : left;
            for (size_t b = 0; b < 4; ++b) {
                if (halveWidth && halveHeight) {
                    // Four bytes sum to at most 1020, and the shift truncates: 10 + 11 + 11 + 12 =
                    // 44, and 44 >> 2 = 11.
                    out[4 * x + b] = static_cast<uint8_t>(
                        (top[left + b] + top[right + b] + bottom[left + b] + bottom[right + b]) >>
                        2);
                } else if (halveWidth) {
                    out[4 * x + b] = static_cast<uint8_t>((top[left + b] + top[right + b]) >> 1);
                } else {
                    out[4 * x + b] = static_cast<uint8_t>((top[left + b] + bottom[left + b]) >> 1);
                }
            }
        }
    }
}

}  // namespace tavi::intake
