// The part of each input picture that is compressed: /x and /y its top left
// corner, /w and /h its size (0 or absent: to the picture's edge).
#pragma once

#include <cstdint>
#include <string>

#include "options.h"

namespace qel::compressor {

struct Crop {
    uint32_t x = 0, y = 0, width = 0, height = 0;
};

// False with a reason when the window does not lie inside the picture.
bool resolveCrop(const Options &options, uint32_t pictureWidth, uint32_t pictureHeight, Crop &crop,
                 std::string &error);

}  // namespace qel::compressor
