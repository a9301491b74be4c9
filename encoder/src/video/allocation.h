// Bandwidth allocation: spends a byte budget over the candidate lists of a
// set of block records, greedily, by the most error removed per bit.
#pragma once

#include <cstdint>

#include "video/block_record.h"
#include "video/step_queue.h"
#include "video/worker_pool.h"

namespace tavi::video {

// Every record starts at its cheapest candidate and the budget (bytes, as
// rate: x 2048, at most 2^31 - 1) pays for those first; then, while budget
// is left, the record whose next step has the largest slope advances (the
// first queued on equal slopes). The last step may overshoot the budget.
// Writes type, param, rate and error of each record's chosen candidate.
// queue has room for count entries. Records with no candidates are left as
// they are. The passes over all records run in bands on workers (null: on
// the calling thread); the steps themselves one after the other.
void allocate(BlockRecord *records, uint32_t count, uint32_t budgetBytes, StepEntry *queue,
              WorkerPool *workers = nullptr);

}  // namespace tavi::video
