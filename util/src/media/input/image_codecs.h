// Still pictures held in memory: PNG (libpng), JPEG (libjpeg-turbo), BMP and
// TGA (read here). Each format has a probe, which reads only the header and
// answers the picture's size, and a decoder to 32-bit pixels. Errors are
// short reasons without the file's name; the callers add it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "media/input/picture.h"

namespace qel::media::input {

enum class ImageFormat { Unknown, Png, Jpeg, Bmp, Tga };

// By the file's signature; TGA, which has none, by the name's extension
// (".tga", any case).
ImageFormat detectImageFormat(const uint8_t *data, size_t size, std::string_view name);

enum class ProbeResult {
    Ok,
    Failed,   // the header is not valid (reason in error)
    NeedMore  // the header lies beyond the bytes given
};

// The picture's size from its header. The size is checked against the
// readers' limits too.
ProbeResult probeImage(ImageFormat format, const uint8_t *data, size_t size, uint32_t &width,
                       uint32_t &height, std::string &error);

// Decodes the whole picture. Pictures without alpha get 255.
bool decodeImage(ImageFormat format, const uint8_t *data, size_t size, Picture &picture,
                 std::string &error);

// One format each.
ProbeResult probePng(const uint8_t *data, size_t size, uint32_t &width, uint32_t &height,
                     std::string &error);
ProbeResult probeJpeg(const uint8_t *data, size_t size, uint32_t &width, uint32_t &height,
                      std::string &error);
ProbeResult probeBmp(const uint8_t *data, size_t size, uint32_t &width, uint32_t &height,
                     std::string &error);
ProbeResult probeTga(const uint8_t *data, size_t size, uint32_t &width, uint32_t &height,
                     std::string &error);
bool decodePng(const uint8_t *data, size_t size, Picture &picture, std::string &error);
bool decodeJpeg(const uint8_t *data, size_t size, Picture &picture, std::string &error);
bool decodeBmp(const uint8_t *data, size_t size, Picture &picture, std::string &error);
bool decodeTga(const uint8_t *data, size_t size, Picture &picture, std::string &error);

}  // namespace qel::media::input
