// The block coder: writes the bitstream of one plane from its block records
// and reconstructs the plane as a decoder will see it.
#pragma once

#include <cstdint>

#include "tavimake.h"
#include "video/block_record.h"
#include "video/scratch_pool.h"

namespace tavi::video {

// Message texts (caption "Tavi Error") for a record the coder cannot code
// as it stands; such a block is coded raw instead so that the plane stays
// decodable.
inline constexpr const char *kUnknownBlockType = "Unknown block type.";
inline constexpr const char *kInvalidBlockRecord = "Invalid block record.";
inline constexpr const char *kTaviErrorCaption = "Tavi Error";

// Codes the plane source (width x height, both multiples of 8 and at most
// codec::kMaxPlaneSide, stride width)
// with the chosen codings of its low block records (raster order) into out,
// which has room for outCapacity bytes, and writes the reconstruction to
// recon (stride width). reference is the previous reconstruction, read by
// skip, motion, residue and inter blocks; it may be null in a key frame.
// Bundle chunks and side strings are taken from pool and given back before
// returning. stats (may be null) receives the bundle totals.
// Returns the size of the bitstream in bytes (a multiple of 4), or 0 when
// the output room or the pool is too small or the size is not valid.
uint32_t encodePlane(uint8_t *recon, uint8_t *out, uint32_t outCapacity, ScratchPool &pool,
                     const BlockRecord *records, const uint8_t *source, const uint8_t *reference,
                     uint32_t width, uint32_t height, bool key, TaviPlaneStats *stats);

}  // namespace tavi::video
