// The picture as the player shows it: the decoder's picture (what the
// file's scaling mode halved already doubled again), or, for the other
// scaling choices of /a, the picture as stored, doubled or interlaced as
// asked; then, with /a + 100, as grayscale.
#pragma once

#include <cstdint>
#include <vector>

#include "player_options.h"

namespace qel::player {

struct Picture {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> bgra;  // rows 4 * width bytes apart; alpha 255
};

struct PictureGeometry {
    uint32_t storedWidth, storedHeight;    // as in the file
    uint32_t pictureWidth, pictureHeight;  // as the decoder gives it
};

// The size of the shown picture.
void DisplaySize(const PictureGeometry &geometry, PictureMode mode, uint32_t &width,
                 uint32_t &height);

// The shown picture of the decoder's pixels (pictureWidth x pictureHeight).
void MakeDisplayPicture(const uint8_t *pixels, const PictureGeometry &geometry, PictureMode mode,
                        bool grayscale, Picture &out);

// A black picture of the shown size, for the time before the first frame.
Picture BlackPicture(const PictureGeometry &geometry, PictureMode mode);

}  // namespace qel::player
