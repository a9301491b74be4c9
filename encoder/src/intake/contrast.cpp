/*
 * Builds a 256-entry table from the clamped level once, then sends every blue, green and red byte
 * through it. Source rows are read sourcePitch apart, and destination rows are written packed.
 */
#include <cstddef>
#include <cstring>

#include "intake/picture_steps.h"

namespace tavi::intake {

void contrast(uint8_t *destination, const uint8_t *source, int32_t sourcePitch, uint32_t width,
              uint32_t height, uint32_t level) {
    const int c = static_cast<int>(level > 127 ? 127 : level);
    uint8_t stretch[256];
    for (int v = 0; v < 256; ++v) {
        if (v <= c) {
            stretch[v] = 0;
        } else if (v >= 255 - c) {
            stretch[v] = 255;
        } else {
            // With c = 27 the divisor is 201, and v = 128 gives 101 * 255 / 201 = 128, so mid-grey
            // keeps its value. At c = 127 every v falls in one of the first two branches, so this
            // line never divides by 1 or less.
            stretch[v] = static_cast<uint8_t>((v - c) * 255 / (255 - 2 * c));
        }
    }
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t *in = source + static_cast<ptrdiff_t>(sourcePitch) * y;
        uint8_t *out = destination + static_cast<size_t>(y) * width * 4;
        for (size_t i = 0; i < static_cast<size_t>(width) * 4; i += 4) {
            out[i] = stretch[in[i]];
            out[i + 1] = stretch[in[i + 1]];
            out[i + 2] = stretch[in[i + 2]];
            out[i + 3] = in[i + 3];
        }
    }
}

}  // namespace tavi::intake
