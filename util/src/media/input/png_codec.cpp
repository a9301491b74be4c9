// PNG pictures through libpng's simplified reading interface, which turns
// every colour type and depth into 8-bit blue, green, red, alpha.
#include <png.h>

#include <cstring>

#include "media/input/byte_view.h"
#include "media/input/image_codecs.h"

namespace qel::media::input {

// Needs 24 bytes: the 8-byte signature, then the big-endian IHDR length at offset 8, its type at
// 12, the width at 16 and the height at 20. With fewer bytes it returns NeedMore, so the caller
// can offer more data. The length must be 13 and the type IHDR.
ProbeResult probePng(const uint8_t *data, size_t size, uint32_t &width, uint32_t &height,
                     std::string &error) {
    // Signature, then the IHDR chunk: length 13, type, width, height.
    const ByteView bytes(data, size);
    uint32_t length = 0;
    if (!bytes.has(0, 24)) return ProbeResult::NeedMore;
    if (!bytes.be32(8, length) || length != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        error = "PNG picture without a valid header chunk";
        return ProbeResult::Failed;
    }
    bytes.be32(16, width);
    bytes.be32(20, height);
    return ProbeResult::Ok;
}

bool decodePng(const uint8_t *data, size_t size, Picture &picture, std::string &error) {
    png_image image;
    // The simplified interface needs a zeroed png_image with its version set before begin_read.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = std::string("PNG picture: ") + image.message;
        png_image_free(&image);
        return false;
    }
    // The size is limited before resize, so a header that claims a huge picture allocates nothing.
    if (!pictureSizeAllowed(image.width, image.height, error)) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_BGRA;
    picture.resize(image.width, image.height);
    // The row stride is width times 4 bytes, which matches Picture's layout. With PNG_FORMAT_BGRA,
    // libpng writes the bytes in blue, green, red, alpha order.
    if (!png_image_finish_read(&image, nullptr, picture.bgra.data(),
                               static_cast<png_int_32>(image.width * 4), nullptr)) {
        error = std::string("PNG picture: ") + image.message;
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    return true;
}

}  // namespace qel::media::input
