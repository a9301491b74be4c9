// Limits of the pictures the readers take on.
#include "media/input/picture.h"

namespace qel::media::input {

bool pictureSizeAllowed(uint64_t width, uint64_t height, std::string &error) {
    if (width == 0 || height == 0) {
        error =
            "the picture is empty (" + std::to_string(width) + "x" + std::to_string(height) + ")";
        return false;
    }
    // The side limits are tested first, so the product is only reached with both sides at most
    // 16384 and cannot overflow. A 16384x16384 picture passes the side test, but its 268435456
    // pixels exceed kMaxPixels (67108864). An 8192x8192 picture is exactly at the limit and is
    // allowed.
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels) {
        error = "the picture is too large (" + std::to_string(width) + "x" +
                std::to_string(height) + "; at most " + std::to_string(kMaxSide) +
                " on a side and " + std::to_string(kMaxPixels) + " pixels)";
        return false;
    }
    return true;
}

std::string sizeText(uint32_t width, uint32_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace qel::media::input
