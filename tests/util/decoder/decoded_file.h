// A whole Tavi file read through the decoder's C interface: every frame's
// planes (and pixels when asked for) and every track's samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qelutil_tavidec.h"

namespace decoder_test {

struct DecodedFrame {
    TaviDecFrame facts{};  // pointers cleared: the data is copied below
    std::vector<uint8_t> planes[4];
    std::vector<uint8_t> pixels;
};

struct DecodedFile {
    std::string error;  // of the open, the first failed frame or track
    TaviDecInfo info{};
    std::vector<TaviDecTrack> tracks;
    std::vector<DecodedFrame> frames;
    std::vector<std::vector<int16_t>> audio;
};

// Opens the file and decodes frames from the first until the end or the
// first failure, then every track until its end or its first failure.
DecodedFile decodeFile(const std::string &path, uint32_t flags = 0);

}  // namespace decoder_test
