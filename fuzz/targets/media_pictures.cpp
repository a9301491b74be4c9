// Fuzz target: the still-picture readers of the media input (PNG, JPEG, BMP,
// TGA). The probe and the decoder must agree on the size of any picture both
// accept, and neither may read or write out of bounds.
//
// Input: the first byte picks the format (0 PNG, 1 JPEG, 2 BMP, 3 TGA, else
// by signature), the rest is the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "media/input/image_codecs.h"

using namespace qel::media::input;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    const uint8_t *file = data + 1;
    const size_t fileSize = size - 1;
    ImageFormat format = detectImageFormat(file, fileSize, "picture.tga");
    switch (data[0] % 8) {
        case 0:
            format = ImageFormat::Png;
            break;
        case 1:
            format = ImageFormat::Jpeg;
            break;
        case 2:
            format = ImageFormat::Bmp;
            break;
        case 3:
            format = ImageFormat::Tga;
            break;
        default:
            break;
    }
    uint32_t width = 0, height = 0;
    std::string error;
    const ProbeResult probed = probeImage(format, file, fileSize, width, height, error);
    // Pictures of more than a million pixels are only probed, to keep runs fast.
    if (probed == ProbeResult::Ok && uint64_t(width) * height > (1u << 20)) return 0;
    Picture picture;
    if (decodeImage(format, file, fileSize, picture, error)) {
        if (picture.bgra.size() != size_t(picture.width) * picture.height * 4) std::abort();
        if (probed == ProbeResult::Ok && (picture.width != width || picture.height != height)) {
            std::fprintf(stderr, "probe %ux%u, decoder %ux%u\n", width, height, picture.width,
                         picture.height);
            std::abort();
        }
    }
    return 0;
}
