/*
 * Splits items into bands of whole grains and runs a task on each band. The constructor fixes the
 * band count, begin derives each band's bounds from it, and run uses the pool only when there is
 * one and more than one band.
 */
#include "video/work_bands.h"

#include <algorithm>

#include "video/worker_pool.h"

namespace tavi::video {

Bands::Bands(WorkerPool *pool, uint64_t total, uint64_t grain, uint64_t least)
    : pool_(pool), total_(total), grain_(std::max<uint64_t>(grain, 1)) {
    units_ = (total_ + grain_ - 1) / grain_;
    const uint64_t wanted = pool_ != nullptr ? uint64_t{4} * pool_->threads() : 1;
    const uint64_t largeEnough = std::max<uint64_t>(total_ / std::max<uint64_t>(least, 1), 1);
    // For example, total 1000 and grain 64 give 16 units; 8 threads want 32, and least 100 allows
    // 10, so there are 10 bands.
    count_ = static_cast<uint32_t>(std::min({wanted, largeEnough, std::max<uint64_t>(units_, 1)}));
}

// Bands of whole grains, as equal as they come: band b starts at grain
// floor(units x b / count).
uint64_t Bands::begin(uint32_t band) const {
    // For the last band, begin(count) gives 1024, clipped here to total 1000, so the last band
    // ends at total.
    return std::min(total_, grain_ * (units_ * band / count_));
}

void Bands::run(const std::function<void(uint32_t, uint64_t, uint64_t)> &task) const {
    const auto one = [&](uint32_t band) { task(band, begin(band), begin(band + 1)); };
    if (pool_ != nullptr && count_ > 1)
        pool_->run(count_, one);
    else
        for (uint32_t band = 0; band < count_; ++band) one(band);
}

}  // namespace tavi::video
