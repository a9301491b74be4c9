// The candidate phase of one plane with its rows spread over a session's
// worker threads: the motion search and candidate lists of the 8x8 blocks,
// or the candidate lists of the 16x16 areas. Every row depends only on the
// pictures and the cost model, so the records come out the same for every
// thread count; messages of failed hull walks are shown once the plane's
// rows are done, as many as the rows met.
#pragma once

#include <cstdint>

#include "tavimake.h"
#include "video/block_record.h"
#include "video/worker_pool.h"

namespace tavi::video {

// workers may be null (everything on the calling thread). reference is null
// in a key frame; in a non-key frame each block's motion search comes
// before its candidates.
void buildPlaneCandidates8(WorkerPool *workers, BlockRecord *records, const uint8_t *source,
                           const uint8_t *reference, uint32_t width, uint32_t height, bool key,
                           const TaviPlaneStats &stats);

// low: the plane's 8x8 records with their lists built (areas that keep
// their blocks whatever they offer are passed over), or null.
void buildPlaneCandidates16(WorkerPool *workers, BlockRecord *records, const uint8_t *source,
                            const uint8_t *reference, uint32_t width, uint32_t height, bool key,
                            const TaviPlaneStats &stats, const BlockRecord *low = nullptr);

}  // namespace tavi::video
