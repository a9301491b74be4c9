// Where the planes of a frame lie in its two record arrays: the low records
// (every 8x8 block) and the high-plane records (every whole 16x16 area),
// each in plane order Y, Cr, Cb, alpha, each plane in raster order. Cr and
// Cb are absent in a grayscale frame, alpha unless the frame has it.
#pragma once

#include <cstdint>

namespace tavi::video {

enum PlaneId : int { kPlaneY, kPlaneCr, kPlaneCb, kPlaneAlpha, kPlaneCount };

struct PlaneLayout {
    PlaneId id;
    uint32_t width, height;
    uint32_t lowOffset, lowCount;    // 8x8 blocks
    uint32_t highOffset, highCount;  // whole 16x16 areas
    uint32_t columns() const { return width / 8; }
    uint32_t rows() const { return height / 8; }
};

struct FrameLayout {
    int count = 0;  // present planes
    PlaneLayout planes[kPlaneCount];
    uint32_t lowTotal = 0, highTotal = 0;
};

// videoFlags: TAVI_FLAG_GRAYSCALE, TAVI_FLAG_ALPHA. Alpha has the Y size.
// Sizes are multiples of 8 (and small enough for the record counts to fit).
FrameLayout frameLayout(uint32_t yWidth, uint32_t yHeight, uint32_t cWidth, uint32_t cHeight,
                        uint32_t videoFlags);

}  // namespace tavi::video
