// The allocation's queue of next steps: yields the step with the largest
// slope (error removed per rate spent) first and, among equal slopes, the
// one queued first. It holds at most one entry per record and lives in
// storage the caller provides.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tavi::video {

struct StepEntry {
    double slope;
    uint32_t order;  // queued as the order-th entry of the run
    uint32_t record;
};

class StepQueue {
public:
    StepQueue(StepEntry *storage, uint32_t capacity) : heap_(storage), capacity_(capacity) {}

    // The first `count` entries of storage (at most capacity), taken as
    // queued in that order: their order fields become 0 .. count - 1.
    // Slopes that are not numbers rank last, as with push.
    StepQueue(StepEntry *storage, uint32_t capacity, uint32_t count)
        : heap_(storage), capacity_(capacity), size_(count), queued_(count) {
        for (uint32_t i = 0; i < count; ++i) {
            if (std::isnan(heap_[i].slope))
                heap_[i].slope = -std::numeric_limits<double>::infinity();
            heap_[i].order = i;
        }
        std::make_heap(heap_, heap_ + size_, later);
    }

    bool empty() const { return size_ == 0; }

    // A slope that is not a number (inconsistent rates) ranks last.
    bool push(double slope, uint32_t record) {
        if (size_ == capacity_) return false;
        if (std::isnan(slope)) slope = -std::numeric_limits<double>::infinity();
        heap_[size_++] = {slope, queued_++, record};
        std::push_heap(heap_, heap_ + size_, later);
        return true;
    }

    uint32_t pop() {
        std::pop_heap(heap_, heap_ + size_, later);
        return heap_[--size_].record;
    }

private:
    // True when a comes out after b.
    static bool later(const StepEntry &a, const StepEntry &b) {
        return a.slope < b.slope || (a.slope == b.slope && a.order > b.order);
    }

    StepEntry *heap_;
    uint32_t capacity_;
    uint32_t size_ = 0;
    uint32_t queued_ = 0;
};

}  // namespace tavi::video
