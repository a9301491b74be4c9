// The per-plane cost model of the video coder (TaviPlaneStats): estimates in
// 1/256 bit per coded value, learned from what the bundles of earlier frames
// really spent. It changes four times per frame and plane: the estimates
// before the frame (updateEstimates), the colour cost before the candidates
// (updateColourCost), the bundle reports after the plane is written
// (reportBundle, video/bundle_report.h) and the colour fold after the frame
// (foldColourCost).
#pragma once

#include <cstdint>

#include "tavimake.h"
#include "video/bundle_report.h"

namespace tavi::video {

class WorkerPool;

// Before each frame, for every plane: each group's estimate becomes
// (sum of its four samples x 256) / (sum of its four weights), clamped to
// the group's range, and the histories move one place on (slot 0 stays, for
// the plane encoder to refill). The colour estimate is left alone.
void updateEstimates(TaviPlaneStats &stats);

// Before the candidates of a frame: the colour estimate from the entropy of
// the plane's changed pixels (those that differ from the pixel before them
// and, with a reference, by more than 1 from the reference pixel) plus the
// learned correction. reference is null in a key frame.
void updateColourCost(TaviPlaneStats &stats, const uint8_t *plane, const uint8_t *reference,
                      uint32_t width, uint32_t height);

// The same with the pixels counted in bands on the threads of workers (null:
// on the calling thread alone); the estimate does not depend on them.
void updateColourCost(WorkerPool *workers, TaviPlaneStats &stats, const uint8_t *plane,
                      const uint8_t *reference, uint32_t width, uint32_t height);

// The same for several planes at once, their pixels counted in one run of
// bands.
struct ColourCostPlane {
    TaviPlaneStats *stats;
    const uint8_t *plane;
    const uint8_t *reference;  // null in a key frame
    uint32_t width, height;
};
void updateColourCosts(WorkerPool *workers, const ColourCostPlane *planes, int count);

// After the frame: the correction becomes the measured cost per colour less
// the entropy estimate.
void foldColourCost(TaviPlaneStats &stats);

}  // namespace tavi::video
