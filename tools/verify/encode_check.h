// Encoding a generated clip through the encoder library and checking the
// decoder against the encoder's own reconstruction of every frame.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace verify {

struct EncodeCheckOptions {
    std::string output;
    uint32_t width = 160, height = 120;
    uint32_t frames = 30;
    uint32_t flags = 0;    // TaviMake's flags: scaling mode + 100 grayscale + 1000 alpha
    uint32_t rate = 4000;  // bytes per frame
};

// Writes the clip (moving pictures, a mono and a stereo track of a chord) to
// options.output, decodes it, and prints whether every frame's planes equal
// the reconstruction, the PSNR of the decoded pictures against the pictures
// given to the encoder, and each track's SNR. True when every frame is
// identical and the file decodes whole.
bool encodeCheck(const EncodeCheckOptions &options, std::FILE *out);

}  // namespace verify
