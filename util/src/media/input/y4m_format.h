// YUV4MPEG2 streams: a header line "YUV4MPEG2" with W, H, F, I, A, C and X
// parameters, then frames, each a "FRAME" line followed by its planes (Y,
// then Cb and Cr at the chroma subsampling the C parameter names, then alpha
// for 444alpha). Only 8-bit samples are read. Samples are taken as limited
// range (16-235) unless the header says XCOLORRANGE=FULL.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "media/input/picture.h"

namespace qel::media::input {

enum class Y4mChroma { C420, C422, C444, Mono, C444Alpha };

struct Y4mFormat {
    uint32_t width = 0, height = 0;
    uint32_t rateNum = 0, rateDen = 0;  // 0/0 when the header gives none
    Y4mChroma chroma = Y4mChroma::C420;
    bool fullRange = false;

    uint32_t chromaWidth() const;
    uint32_t chromaHeight() const;
    uint64_t frameBytes() const;  // the planes of one frame
};

// The header line without its line end. False with a reason for anything
// this reader cannot take (missing size, other sample depths, ...).
bool parseY4mHeader(std::string_view line, Y4mFormat &format, std::string &error);

// True for a frame line ("FRAME", then nothing or a blank and parameters).
bool isY4mFrameLine(std::string_view line);

// One frame's planes (format.frameBytes() bytes) to pixels.
void y4mToPicture(const Y4mFormat &format, const uint8_t *planes, Picture &picture);

}  // namespace qel::media::input
