// Decoded planes to 32-bit pixels: the inverse of the encoder's colour
// conversion, with the picture doubled in the directions its scaling mode
// halved.
#pragma once

#include <cstdint>

namespace qel::media {

struct DecodedPlanes {
    const uint8_t *y = nullptr;      // yWidth x yHeight
    const uint8_t *cr = nullptr;     // cWidth x cHeight; null in a grayscale file
    const uint8_t *cb = nullptr;     // as cr
    const uint8_t *alpha = nullptr;  // yWidth x yHeight; null without an alpha plane
    uint32_t yWidth = 0, cWidth = 0;
};

// Writes the width x height stored picture as blue, green, red, alpha bytes,
// each stored pixel repeated doubleX x doubleY times (1 or 2 each), rows
// 4 x width x doubleX bytes apart.
//
// Every 2x2 block of pixels shares its Cr and Cb values. Y, Cr and Cb are
// taken back to red, green and blue with the exact inverse of the encoder's
// integer matrix, after adding back half a step for the truncation of its
// divisions (Y always rounds down; Cr and Cb round toward 128), then rounded
// and limited to 0..255. Without chroma planes Cr = Cb = 128; without an
// alpha plane alpha is 255.
void planesToBgra(const DecodedPlanes &planes, uint32_t width, uint32_t height, uint32_t doubleX,
                  uint32_t doubleY, uint8_t *pixels);

}  // namespace qel::media
