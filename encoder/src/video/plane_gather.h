// First pass of the block coder: turns every block into values for the
// bundles and bit strings for the side strings, and reconstructs it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "video/block_record.h"
#include "video/plane_bundles.h"
#include "video/scratch_pool.h"

namespace tavi::video {

// What a block took from the bundles, for the writing pass.
struct BlockUse {
    static constexpr uint8_t kCovered = 0xFF;  // right half of a scaled block
    uint8_t type;                              // block type coded (kCovered: nothing)
    uint8_t subType;  // scaled: the sub-type, 0 in the bottom row of the area
    uint8_t colours;  // run blocks: colours and runs put
    uint8_t runs;
};

struct PlaneImages {
    uint8_t *recon;
    const uint8_t *source;
    const uint8_t *reference;  // null when there is none
    uint32_t width;
    uint32_t height;
    bool key;
};

// Fills bundles and uses (one entry per block, raster order). False when
// the pool or a side-string buffer ran out.
bool gatherPlane(PlaneBundles &bundles, ScratchPool &pool, const PlaneImages &images,
                 const BlockRecord *records, BlockUse *uses);

}  // namespace tavi::video
