// The plane encoder: codes the queued frame in one slot of the session into
// the compressed data of each of its planes and reconstructs it as a decoder
// will see it.
#pragma once

#include <cstdint>

#include "tavimake.h"

namespace tavi::video {

// Status texts of the phases (frame number -1).
inline constexpr const char *kAllocatingText = "Allocating bandwidth";
inline constexpr const char *kMergingText = "Merging multi-resolution planes";

// Codes the frame in queue slot `slot` (key frame when queueKey[slot] is
// set) within `budget` bytes for all planes together: candidate lists of
// every 8x8 block and every whole 16x16 area, the allocation, the merge,
// then each plane's bitstream into yOut, crOut, cbOut, alphaOut. The frame
// is reconstructed into the reconstruction pictures not holding the
// reference, and reconIndex is flipped. outSizes[0..3] receive the byte size
// of each plane's bitstream (Y, Cr, Cb, alpha; 0 for an absent plane), and
// outErrors[0..3] the sum of absolute differences between each plane's
// reconstruction and its source. complexity is not used. Returns 1, or 0
// when the frame's working memory cannot be had (nothing changed then) or a
// plane cannot be written.
uint32_t planeEncode(TaviMakeSession &session, uint32_t slot, uint32_t budget, uint32_t complexity,
                     uint32_t outSizes[4], uint32_t outErrors[4]);

}  // namespace tavi::video
