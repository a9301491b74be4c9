/*
 * Bump allocation from one buffer: each piece starts at the next 16-byte address after the last
 * one and may raise the peak.
 */
#include "video/scratch_pool.h"

namespace tavi::video {

void *ScratchPool::take(size_t size) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(base_) + used_;
    const size_t skip = (16 - at % 16) % 16;
    // Written as subtractions so that huge sizes fail instead of overflowing.
    if (used_ > size_ || skip > size_ - used_ || size > size_ - used_ - skip) {
        ++failures_;
        return nullptr;
    }
    uint8_t *block = base_ + used_ + skip;
    used_ += skip + size;
    if (used_ > peak_) peak_ = used_;
    return block;
}

}  // namespace tavi::video
