/*
 * Sums the frame sizes, collects the frames whose index entry has bit 0 set when the index carries
 * key flags, and takes both peaks from the analysis rate series.
 */
#include "rate_figures.h"

#include "model/rate_series.h"

namespace qel::info {

RateFigures ComputeRateFigures(const analysis::TFrameIndex &index, double seconds) {
    RateFigures r;
    for (int32_t f = 0; f < index.FrameCount; ++f) {
        r.totalBytes += index.SizeOf(f);
        if (index.HasKeyFlags && (index.Entries[size_t(f)] & 1)) r.keyFrames.push_back(uint32_t(f));
    }
    // A duration of 0 or less leaves the average at 0; otherwise it is truncated to whole bytes
    // per second.
    if (seconds > 0) r.average = uint64_t(double(r.totalBytes) / seconds);
    const analysis::RateSeries series = analysis::ComputeRateSeries(index, true);
    for (const analysis::ChartPoint &p : series.PerFrame)
        if (p.y > r.peakFrameRate) {
            r.peakFrameRate = p.y;
            r.peakFrame = uint32_t(p.x) - 1;
        }
    r.peakFrameBytes = index.SizeOf(r.peakFrame);
    for (const analysis::ChartPoint &p : series.Average)
        if (p.y > r.peakSecondRate) {
            r.peakSecondRate = p.y;
            r.peakSecondFrame = uint32_t(p.x) - 1;
        }
    return r;
}

}  // namespace qel::info
