// Checking the crop window against the picture.
#include "crop.h"

namespace qel::compressor {

// Checks the corner first and only then works out the size, because a /w or /h of 0 means "to the
// picture's edge". For example, a 640x480 picture with /x600 and /w0 gives a width of 640 - 600 =
// 40.
bool resolveCrop(const Options &o, uint32_t pictureWidth, uint32_t pictureHeight, Crop &crop,
                 std::string &error) {
    // The corner is widened to 64 bits so that x + w and y + h cannot wrap. With a 4000-wide
    // picture, /x100 /w2147483647 sums to about 2.1e9 and is rejected below rather than wrapping
    // to a small value.
    const uint64_t x = uint32_t(o.cropX), y = uint32_t(o.cropY);
    if (x >= pictureWidth || y >= pictureHeight) {
        error = "/x" + std::to_string(x) + " /y" + std::to_string(y) + ": outside the " +
                std::to_string(pictureWidth) + "x" + std::to_string(pictureHeight) + " picture";
        return false;
    }
    // The corner check above guarantees that x is less than pictureWidth, so the 32-bit
    // subtraction that gives the default width is at least 1.
    const uint64_t w = o.cropW > 0 ? uint64_t(o.cropW) : pictureWidth - x;
    const uint64_t h = o.cropH > 0 ? uint64_t(o.cropH) : pictureHeight - y;
    if (x + w > pictureWidth || y + h > pictureHeight) {
        error = "/x" + std::to_string(x) + " /y" + std::to_string(y) + " /w" + std::to_string(w) +
                " /h" + std::to_string(h) + ": reaches outside the " +
                std::to_string(pictureWidth) + "x" + std::to_string(pictureHeight) + " picture";
        return false;
    }
    // Narrowing is exact here, because both checks bound every field by the picture's size.
    crop = {uint32_t(x), uint32_t(y), uint32_t(w), uint32_t(h)};
    return true;
}

}  // namespace qel::compressor
