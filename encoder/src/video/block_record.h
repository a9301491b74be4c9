// Per-block record of the video coder: the candidate codings of one 8x8 block
// (or of one whole 16x16 block of a high-plane) and the coding chosen among
// them. The candidate stage fills the lists, the allocation chooses, and the
// block coder reads `type` and `param` (with `motionX`/`motionY`).
#pragma once

#include <cstdint>

namespace tavi::video {

inline constexpr int kMaxCandidates = 32;

// Block types: the 4-bit symbols of the block-type bundle.
enum BlockType : uint8_t {
    kSkip = 0,
    kScaled = 1,
    kMotion = 2,
    kRun = 3,
    kResidue = 4,
    kIntra = 5,
    kFill = 6,
    kInter = 7,
    kPattern = 8,
    kRaw = 9,
    // In a high-plane record: keep the four 8x8 blocks.
    kKeepEightByEight = 15,
};

struct BlockRecord {
    int32_t nextStep;  // rate increase (1/256 bit) of moving to the next candidate
    int8_t chosen;     // index of the chosen candidate
    int8_t count;      // number of candidates, 0..32
    int8_t motionX;    // motion vector of a non-key frame, -15..15
    int8_t motionY;
    uint8_t types[kMaxCandidates];
    uint16_t params[kMaxCandidates];
    int32_t rates[kMaxCandidates];   // 1/256 bit
    int32_t errors[kMaxCandidates];  // sum of absolute differences to the source
    int32_t param;                   // of the chosen candidate
    int32_t rate;
    int32_t error;
    int32_t type;
};

}  // namespace tavi::video
