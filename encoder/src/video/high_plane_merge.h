// The multi-resolution merge: each whole 16x16 area chooses between its four
// 8x8 blocks as the first allocation left them and the scaled codings of
// its high-plane record, in a second allocation over what is left of the
// budget.
#pragma once

#include <cstdint>

#include "video/block_record.h"
#include "video/frame_layout.h"
#include "video/step_queue.h"
#include "video/worker_pool.h"

namespace tavi::video {

// For every present plane: each high-plane record gets the candidate "keep
// the 8x8 blocks" (the four blocks' chosen rates and errors summed) and its
// list is pruned to the hull. The budget of the second run is budgetBytes
// less the chosen rates of the 8x8 blocks no area covers (the right block
// column when a plane has an odd number of them, the bottom row likewise).
// Areas that choose a scaled coding rewrite their four low records: top-left
// type 1 with the chosen parameter, rate and error, top-right the sub-type,
// bottom-left type 1 and rate 0, bottom-right type 1. queue has room for
// layout.highTotal entries. The areas are offered and rewritten in bands on
// workers (null: on the calling thread); "Bandwidth error!" messages of the
// hull walks are shown afterwards, as many as there were.
void mergeHighPlanes(const FrameLayout &layout, BlockRecord *low, BlockRecord *high,
                     uint32_t budgetBytes, StepEntry *queue, WorkerPool *workers = nullptr);

}  // namespace tavi::video
