// Measuring the change between frames.
#include "scene_change.h"

#include <cstdlib>

namespace qel::compressor {

// A threshold of 0 turns detection off. The luma weights 29, 150 and 77 (blue, green, red) add up
// to 256, so the >> 8 gives 0 to 255.
bool SceneChange::isChange(const uint8_t *pixels, int32_t pitch, uint32_t width, uint32_t height) {
    if (threshold_ == 0) return false;
    std::vector<uint8_t> luma;
    luma.reserve(size_t((width + 3) / 4) * ((height + 3) / 4));
    for (uint32_t y = 0; y < height; y += 4) {
        const uint8_t *row = pixels + int64_t(y) * pitch;
        for (uint32_t x = 0; x < width; x += 4) {
            const uint8_t *p = row + size_t(x) * 4;
            luma.push_back(uint8_t((p[0] * 29 + p[1] * 150 + p[2] * 77) >> 8));
        }
    }
    bool change = false;
    // When the sizes differ (the first frame, or new dimensions), no change is reported, but the
    // samples are still kept for the next call.
    if (previous_.size() == luma.size() && !luma.empty()) {
        uint64_t sum = 0;
        for (size_t i = 0; i < luma.size(); i++) sum += uint32_t(std::abs(luma[i] - previous_[i]));
        // Compares the mean difference without dividing: 100 samples at threshold 30 need a sum of
        // 3000 or more.
        change = sum >= uint64_t(threshold_) * luma.size();
    }
    previous_ = std::move(luma);
    return change;
}

}  // namespace qel::compressor
