#include "video/allocation.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "video/work_bands.h"

namespace tavi::video {
namespace {

constexpr int64_t kLargestRemaining = 2147483647;

// Records per band of the passes over all records.
constexpr uint64_t kBandRecords = 2048;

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

void allocate(BlockRecord *records, uint32_t count, uint32_t budgetBytes, StepEntry *storage,
              WorkerPool *workers) {
    // Every record at its cheapest candidate, and its first step marked in
    // storage at its own index (a record with one candidate marks none);
    // the rates of all records' rising steps summed.
    const Bands bands(workers, count, 1, kBandRecords);
    std::atomic<int64_t> cheapest{0}, climb{0};
    bands.run([&](uint32_t, uint64_t begin, uint64_t end) {
        int64_t sum = 0, up = 0;
        for (uint64_t i = begin; i < end; ++i) {
            BlockRecord &r = records[i];
            r.chosen = 0;
            r.nextStep = 0;
            storage[i].record = UINT32_MAX;
            if (r.count <= 0) continue;
            sum += r.rates[0];
            if (r.count > 1) {
                r.nextStep = r.rates[1] - r.rates[0];
                storage[i] = {slopeOf(r, 0), 0, static_cast<uint32_t>(i)};
                for (int c = 1; c < r.count; ++c)
                    up += std::max<int64_t>(0, int64_t{r.rates[c]} - r.rates[c - 1]);
            }
        }
        cheapest += sum;
        climb += up;
    });
    int64_t remaining = budgetBytes >= 1048576 ? kLargestRemaining : int64_t{budgetBytes} * 2048;
    remaining -= cheapest;

    if (remaining - climb > 0) {
        // Budget is left before every step whatever their order: each record
        // takes all of its steps.
        bands.run([&](uint32_t, uint64_t begin, uint64_t end) {
            for (uint64_t i = begin; i < end; ++i) {
                BlockRecord &r = records[i];
                if (r.count <= 1) continue;
                r.chosen = static_cast<int8_t>(r.count - 1);
                r.nextStep = r.rates[r.count - 1] - r.rates[r.count - 2];
            }
        });
    } else {
        // The first steps queued in record order.
        uint32_t queued = 0;
        for (uint32_t i = 0; i < count; ++i)
            if (storage[i].record != UINT32_MAX) storage[queued++] = storage[i];
        StepQueue queue(storage, count, queued);
        while (remaining > 0 && !queue.empty()) {
            const uint32_t i = queue.pop();
            BlockRecord &r = records[i];
            remaining -= r.nextStep;
            ++r.chosen;
            queueNext(queue, r, i);
        }
    }
    bands.run([&](uint32_t, uint64_t begin, uint64_t end) {
        for (uint64_t i = begin; i < end; ++i) {
            BlockRecord &r = records[i];
            if (r.count <= 0) continue;
            r.type = r.types[r.chosen];
            r.param = r.params[r.chosen];
            r.rate = r.rates[r.chosen];
            r.error = r.errors[r.chosen];
        }
    });
}

}  // namespace tavi::video
