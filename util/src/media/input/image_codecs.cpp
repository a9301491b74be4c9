// Choosing the picture format and handing the bytes to its reader.
#include "media/input/image_codecs.h"

#include <cstring>

#include "media/input/name_text.h"

namespace qel::media::input {

// Signatures are tried in the order PNG, JPEG, BMP, and the name is consulted only when none
// matches. A ".tga" file that happens to begin with "BM" is therefore taken as BMP.
ImageFormat detectImageFormat(const uint8_t *data, size_t size, std::string_view name) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return ImageFormat::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return ImageFormat::Jpeg;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return ImageFormat::Bmp;
    if (endsWithNoCase(name, ".tga")) return ImageFormat::Tga;
    return ImageFormat::Unknown;
}

ProbeResult probeImage(ImageFormat format, const uint8_t *data, size_t size, uint32_t &width,
                       uint32_t &height, std::string &error) {
    // Starts as Failed so that a format value outside the named cases also fails.
    ProbeResult result = ProbeResult::Failed;
    switch (format) {
        case ImageFormat::Png:
            result = probePng(data, size, width, height, error);
            break;
        case ImageFormat::Jpeg:
            result = probeJpeg(data, size, width, height, error);
            break;
        case ImageFormat::Bmp:
            result = probeBmp(data, size, width, height, error);
            break;
        case ImageFormat::Tga:
            result = probeTga(data, size, width, height, error);
            break;
        case ImageFormat::Unknown:
            error = "not a PNG, JPEG, BMP or TGA picture";
            return ProbeResult::Failed;
    }
    // Only a size that was actually read is checked against the limits. NeedMore passes through
    // unchanged so the caller can supply more bytes and probe again.
    if (result == ProbeResult::Ok && !pictureSizeAllowed(width, height, error))
        return ProbeResult::Failed;
    return result;
}

bool decodeImage(ImageFormat format, const uint8_t *data, size_t size, Picture &picture,
                 std::string &error) {
    switch (format) {
        case ImageFormat::Png:
            return decodePng(data, size, picture, error);
        case ImageFormat::Jpeg:
            return decodeJpeg(data, size, picture, error);
        case ImageFormat::Bmp:
            return decodeBmp(data, size, picture, error);
        case ImageFormat::Tga:
            return decodeTga(data, size, picture, error);
        case ImageFormat::Unknown:
            break;
    }
    // Unknown, and any other value, ends here with the same reason the probe gives.
    error = "not a PNG, JPEG, BMP or TGA picture";
    return false;
}

}  // namespace qel::media::input
