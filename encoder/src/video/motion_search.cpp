#include "video/motion_search.h"

#include <algorithm>
#include <cstddef>

#include "video/block_sad.h"

namespace tavi::video {
namespace {

// The sum of absolute differences, abandoned (returning at least best) as
// soon as a row brings it to best.
int32_t sadBelow(const uint8_t *a, const uint8_t *b, ptrdiff_t stride, int32_t best) {
    int32_t sum = 0;
    for (int y = 0; y < 8 && sum < best; ++y, a += stride, b += stride) sum += rowSad(a, b);
    return sum;
}

}  // namespace

int motionOffsets(uint32_t position, uint32_t extent, int range, int8_t *order) {
    const int64_t room = int64_t{extent} - 8 - position;
    const int high = static_cast<int>(std::min<int64_t>(range, room));
    const int low = static_cast<int>(std::max<int64_t>(-range, -int64_t{position}));
    int n = 0;
    for (int d = 0; d <= high; ++d) order[n++] = static_cast<int8_t>(d);
    for (int d = low; d < 0; ++d) order[n++] = static_cast<int8_t>(d);
    return n;
}

void motionSearch(BlockRecord *records, const uint8_t *source, const uint8_t *reference,
                  uint32_t width, uint32_t height, int range) {
    range = std::clamp(range, 0, kMotionRange);
    const ptrdiff_t stride = width;
    int8_t xs[2 * kMotionRange + 1], ys[2 * kMotionRange + 1];
    for (uint32_t y = 0; y + 8 <= height; y += 8) {
        const int ny = motionOffsets(y, height, range, ys);
        for (uint32_t x = 0; x + 8 <= width; x += 8) {
            const int nx = motionOffsets(x, width, range, xs);
            const uint8_t *src = source + y * stride + x;
            int32_t best = INT32_MAX;
            int bestX = 0, bestY = 0;
            for (int j = 0; j < ny && best > 0; ++j) {
                const uint8_t *row = reference + (static_cast<ptrdiff_t>(y) + ys[j]) * stride + x;
                for (int i = 0; i < nx && best > 0; ++i) {
                    const int32_t sad = sadBelow(src, row + xs[i], stride, best);
                    if (sad < best) {
                        best = sad;
                        bestX = xs[i];
                        bestY = ys[j];
                    }
                }
            }
            BlockRecord &r = records[(y / 8) * (width / 8) + x / 8];
            r.motionX = static_cast<int8_t>(bestX);
            r.motionY = static_cast<int8_t>(bestY);
        }
    }
}

}  // namespace tavi::video
