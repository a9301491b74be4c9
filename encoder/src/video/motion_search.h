// Motion search of a non-key frame: for every 8x8 block, the offset of the
// reference block (within the range, inside the plane) that differs least
// from it.
#pragma once

#include <cstdint>

#include "video/block_record.h"

namespace tavi::video {

inline constexpr int kMotionRange = 15;

// The offsets along one axis for a block at position (in pixels) in a plane
// of extent pixels: 0, 1, ... up to min(range, extent - 8 - position), then
// from max(-range, -position) up to -1. Returns how many were written to
// order (room for 2 * range + 1).
int motionOffsets(uint32_t position, uint32_t extent, int range, int8_t *order);

// Sets motionX and motionY of every record (raster order) to the offset
// with the smallest sum of absolute differences between the source block
// and the displaced reference block. Offsets are visited row offset by row
// offset in the order above; only a strictly smaller sum replaces the best,
// so the first of equal minima wins, and a zero sum ends the search.
void motionSearch(BlockRecord *records, const uint8_t *source, const uint8_t *reference,
                  uint32_t width, uint32_t height, int range = kMotionRange);

// The same for the blocks of block row `blockRow` only (records of the
// whole plane).
void motionSearchRow(BlockRecord *records, const uint8_t *source, const uint8_t *reference,
                     uint32_t width, uint32_t height, uint32_t blockRow,
                     int range = kMotionRange);

}  // namespace tavi::video
