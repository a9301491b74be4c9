#include "video/allocation.h"

namespace tavi::video {
namespace {

constexpr int64_t kLargestRemaining = 2147483647;

double slopeOf(const BlockRecord &r, int c) {
    return static_cast<double>(int64_t{r.errors[c]} - r.errors[c + 1]) /
           static_cast<double>(int64_t{r.rates[c + 1]} - r.rates[c]);
}

// Queues the step from the chosen candidate to the next, if there is one.
void queueNext(StepQueue &queue, BlockRecord &r, uint32_t index) {
    const int c = r.chosen;
    if (c + 1 >= r.count) return;
    r.nextStep = r.rates[c + 1] - r.rates[c];
    queue.push(slopeOf(r, c), index);
}

}  // namespace

void allocate(BlockRecord *records, uint32_t count, uint32_t budgetBytes, StepEntry *storage) {
    int64_t remaining = budgetBytes >= 1048576 ? kLargestRemaining : int64_t{budgetBytes} * 2048;
    StepQueue queue(storage, count);
    for (uint32_t i = 0; i < count; ++i) {
        BlockRecord &r = records[i];
        r.chosen = 0;
        r.nextStep = 0;
        if (r.count <= 0) continue;
        remaining -= r.rates[0];
        queueNext(queue, r, i);
    }
    while (remaining > 0 && !queue.empty()) {
        const uint32_t i = queue.pop();
        BlockRecord &r = records[i];
        remaining -= r.nextStep;
        ++r.chosen;
        queueNext(queue, r, i);
    }
    for (uint32_t i = 0; i < count; ++i) {
        BlockRecord &r = records[i];
        if (r.count <= 0) continue;
        r.type = r.types[r.chosen];
        r.param = r.params[r.chosen];
        r.rate = r.rates[r.chosen];
        r.error = r.errors[r.chosen];
    }
}

}  // namespace tavi::video
