// Whether every frame and every sound track of a Tavi file decodes, through
// qelutil's decoder. A frame that fails is counted and decoding goes on (the
// frames that refer to it fail too, up to the next key frame).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qel::info {

struct TrackCheck {
    bool ok = true;
    uint64_t bytes = 0;  // 16-bit bytes decoded
    std::string error;
};

struct DecodeCheck {
    bool opened = false;
    std::string openError;
    uint32_t frames = 0;  // frames present
    uint32_t decoded = 0;
    uint32_t failed = 0;
    std::string firstFailure;  // the decoder's message
    std::vector<TrackCheck> tracks;
};

DecodeCheck CheckDecoding(const std::string &path);

}  // namespace qel::info
