/*
 * For one block row, offset lists along each axis come from motionOffsets and go to the SAD
 * kernel's searchBlock, which reports the best offset for each block. A row writes only its own
 * records, so rows can be searched separately, and motionSearch simply runs them top to bottom.
 */
#include "video/motion_search.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "video/block_sad.h"

namespace tavi::video {

int motionOffsets(uint32_t position, uint32_t extent, int range, int8_t *order) {
    // Signed, so a block that does not fit gives a negative high and writes no non-negative
    // offsets. Example: extent 64, position 56, range 15 give offsets 0, then -15..-1, 16 in all.
    const int64_t room = int64_t{extent} - 8 - position;
    const int high = static_cast<int>(std::min<int64_t>(range, room));
    const int low = static_cast<int>(std::max<int64_t>(-range, -int64_t{position}));
    int n = 0;
    for (int d = 0; d <= high; ++d) order[n++] = static_cast<int8_t>(d);
    for (int d = low; d < 0; ++d) order[n++] = static_cast<int8_t>(d);
    return n;
}

void motionSearchRow(BlockRecord *records, const uint8_t *source, const uint8_t *reference,
                     uint32_t width, uint32_t height, uint32_t blockRow, int range) {
    // The clamp keeps every list within the 2 * kMotionRange + 1 entries of xs and ys.
    range = std::clamp(range, 0, kMotionRange);
    const ptrdiff_t stride = width;
    const uint32_t y = blockRow * 8;
    // A partial bottom block row is not searched, and its records are left as they were.
    if (y + 8 > height) return;
    const SadKernels &kernels = sadKernels();
    const uint8_t *referenceEnd = reference + stride * height;
    int8_t xs[2 * kMotionRange + 1], ys[2 * kMotionRange + 1];
    const int ny = motionOffsets(y, height, range, ys);
    // The offsets along the row depend only on the room on either side up
    // to the range: the blocks away from the edges share them.
    int nx = 0;
    // These sentinels can never equal a clamped room, so the first block always builds its list.
    uint32_t roomLeft = UINT32_MAX, roomRight = UINT32_MAX;
    for (uint32_t x = 0; x + 8 <= width; x += 8) {
        const uint32_t left = std::min<uint32_t>(x, static_cast<uint32_t>(range));
        // Cannot wrap, because the loop only runs while x + 8 <= width.
        const uint32_t right = std::min<uint32_t>(width - 8 - x, static_cast<uint32_t>(range));
        if (left != roomLeft || right != roomRight) {
            nx = motionOffsets(x, width, range, xs);
            roomLeft = left;
            roomRight = right;
        }
        const ptrdiff_t at = y * stride + x;
        int bestX = 0, bestY = 0;
        kernels.searchBlock(source + at, reference + at, stride, referenceEnd, {xs, nx, ys, ny},
                            bestX, bestY);
        BlockRecord &r = records[(y / 8) * (width / 8) + x / 8];
        r.motionX = static_cast<int8_t>(bestX);
        r.motionY = static_cast<int8_t>(bestY);
    }
}

void motionSearch(BlockRecord *records, const uint8_t *source, const uint8_t *reference,
                  uint32_t width, uint32_t height, int range) {
    for (uint32_t by = 0; by < height / 8; ++by)
        motionSearchRow(records, source, reference, width, height, by, range);
}

}  // namespace tavi::video
