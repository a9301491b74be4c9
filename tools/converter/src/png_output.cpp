/*
 * Writes one BGRA picture as a PNG through libpng's simplified API. The rows are first repacked
 * tightly, dropping the alpha byte when it is not kept, then written to a PendingFile's temporary
 * name and committed.
 */
#include "png_output.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "output_names.h"

namespace taviconv {

bool writePng(const std::string &name, const uint8_t *pixels, size_t pitch, uint32_t width,
              uint32_t height, bool withAlpha, std::string &error) {
    const uint32_t bytesPerPixel = withAlpha ? 4 : 3;
    // Rows are packed without padding: 320 pixels take 960 bytes without alpha and 1280 with it.
    std::vector<uint8_t> packed(size_t{width} * height * bytesPerPixel);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t *in = pixels + y * pitch;
        uint8_t *out = packed.data() + size_t{y} * width * bytesPerPixel;
        if (withAlpha) {
            std::memcpy(out, in, size_t{width} * 4);
            continue;
        }
        // Copies blue, green and red of each 4-byte pixel and skips its alpha.
        for (uint32_t x = 0; x < width; ++x, in += 4, out += 3) std::memcpy(out, in, 3);
    }

    PendingFile file(name);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = withAlpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    if (!png_image_write_to_file(&image, file.tempName().c_str(), 0, packed.data(),
                                 static_cast<png_int_32>(width * bytesPerPixel), nullptr)) {
        error = "cannot write " + name + ": " + image.message;
        png_image_free(&image);
        // Returning here leaves the PendingFile uncommitted, so its destructor removes the partial
        // temporary file.
        return false;
    }
    png_image_free(&image);
    return file.commit(error);
}

}  // namespace taviconv
