// How TaviMake reads its arguments: the decimal flag fields, the scaling
// modes, the frame rate and the queue length.
#pragma once

#include <cstdint>

#include "tavimake.h"

namespace tavi {

struct VideoFormat {
    uint32_t scaleMode;   // 0 to 5; larger modes mean no scaling and become 0
    uint32_t videoFlags;  // TAVI_FLAG_GRAYSCALE, TAVI_FLAG_ALPHA
};

// flags mod 100 = scaling mode; (flags / 100) mod 10 nonzero = grayscale;
// flags / 1000 nonzero = alpha plane.
VideoFormat splitFlags(uint32_t flags);

// The stored picture size of a scaling mode: modes 1 and 2 halve the height,
// 3 the width, 4 and 5 both (odd sizes lose their last row or column).
void scaledSize(uint32_t scaleMode, uint32_t &width, uint32_t &height);

// Divides numerator and denominator by their greatest common divisor until
// it is 1 (0/n becomes 0/1). Not both may be 0.
void reduceFrameRate(uint32_t &num, uint32_t &den);

// 2 to 64 frames.
uint32_t clampPreviewFrames(uint32_t previewFrames);

// The cost model's starting values for the Y, Cr, Cb and alpha planes.
void initPlaneStats(TaviPlaneStats (&stats)[4]);

}  // namespace tavi
