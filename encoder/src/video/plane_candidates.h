// The candidate phase of a frame with the rows of all its planes spread
// over a session's worker threads: the motion search and candidate lists of
// the 8x8 blocks, or the candidate lists of the 16x16 areas. Every row
// depends only on the pictures and the cost model, so the records come out
// the same for every thread count; messages of failed hull walks are shown
// once the rows are done, as many as the rows met.
#pragma once

#include <cstdint>

#include "tavimake.h"
#include "video/block_record.h"
#include "video/worker_pool.h"

namespace tavi::video {

// One present plane of a frame.
struct CandidatePlane {
    BlockRecord *low;   // its 8x8 records
    BlockRecord *high;  // its 16x16 area records
    const uint8_t *source;
    const uint8_t *reference;  // null in a key frame
    uint32_t width, height;
    const TaviPlaneStats *stats;
};

// workers may be null (everything on the calling thread). In a non-key
// frame each block's motion search comes before its candidates.
void buildFrameCandidates8(WorkerPool *workers, const CandidatePlane *planes, int count, bool key);

// After the 8x8 lists: areas whose blocks keep themselves whatever the area
// offers are passed over (keepsItsBlocks).
void buildFrameCandidates16(WorkerPool *workers, const CandidatePlane *planes, int count, bool key);

}  // namespace tavi::video
