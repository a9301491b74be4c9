/*
 * Builds the layout by adding planes in the order Y, Cr, Cb, alpha, each taking the running totals
 * as its offsets.
 */
#include "video/frame_layout.h"

#include "tavimake.h"

namespace tavi::video {

FrameLayout frameLayout(uint32_t yWidth, uint32_t yHeight, uint32_t cWidth, uint32_t cHeight,
                        uint32_t videoFlags) {
    FrameLayout layout;
    const auto add = [&](PlaneId id, uint32_t width, uint32_t height) {
        PlaneLayout &p = layout.planes[layout.count++];
        p.id = id;
        p.width = width;
        p.height = height;
        p.lowOffset = layout.lowTotal;
        // Partial 16x16 areas are dropped: a 40x24 plane has 5 x 3 = 15 low records and 2 x 1 = 2
        // high ones.
        p.lowCount = (width / 8) * (height / 8);
        p.highOffset = layout.highTotal;
        p.highCount = (width / 16) * (height / 16);
        layout.lowTotal += p.lowCount;
        layout.highTotal += p.highCount;
    };
    add(kPlaneY, yWidth, yHeight);
    if (!(videoFlags & TAVI_FLAG_GRAYSCALE)) {
        add(kPlaneCr, cWidth, cHeight);
        add(kPlaneCb, cWidth, cHeight);
    }
    if (videoFlags & TAVI_FLAG_ALPHA) add(kPlaneAlpha, yWidth, yHeight);
    return layout;
}

}  // namespace tavi::video
