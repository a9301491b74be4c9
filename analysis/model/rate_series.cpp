/*
 * Turns a loaded frame index into the chart's plotted values. Sizes stay in bytes per frame and
 * are converted point by point when bytes per second are shown. The moving average is kept as a
 * running sum over FramesPerSecond frames.
 */
#include "rate_series.h"

namespace qel::analysis {

RateLines ComputeRateLines(int32_t frameTime, bool perSecondMode) {
    if (perSecondMode) return {kRate1xCdRom, kRate2xCdRom, kRate4xCdRom, kRateDvd};
    // FrameTime is used as a frame's length in 1/100000 s: 150000 × 6667 / 100000 gives 10000.5
    // bytes per frame; 12.5 is kRateDvd / 100000.
    return {frameTime * kRate1xCdRom / 100000, frameTime * kRate2xCdRom / 100000,
            frameTime * kRate4xCdRom / 100000, frameTime * 12.5};
}

RateSeries ComputeRateSeries(const TFrameIndex &index, bool perSecondMode) {
    RateSeries series;
    series.Lines = ComputeRateLines(index.FrameTime, perSecondMode);
    const int32_t count = index.FrameCount;
    const int32_t window = index.FramesPerSecond;
    if (count <= 0 || window <= 0) return series;

    auto inUnit = [&](double bytes) {
        return perSecondMode ? bytes * 100000.0 / double(index.FrameTime) : bytes;
    };
    series.PerFrame.reserve(size_t(count));
    series.Average.reserve(size_t(count));
    int64_t sum = 0;
    for (int32_t i = 0; i < window; ++i) sum += index.SizeOf(i);
    for (int32_t i = 0; i < count; ++i) {
        const int64_t average = sum / window;
        const uint32_t size = index.SizeOf(i);
        const double value = inUnit(double(size));
        if (value > series.PeakValue) series.PeakValue = value;
        // Slides the window one frame on. With a window of 3 and sizes 10, 20, 30, 40, frame 1
        // averages 20 and frame 4 averages 40/3 = 13.
        sum += int64_t(index.SizeOf(int64_t(i) + window)) - int64_t(size);
        series.PerFrame.push_back({double(i + 1), value});
        series.Average.push_back({double(i + 1), inUnit(double(average))});
    }

    // This comes after the loop because each mark's height is the final peak.
    series.KeyFrames.push_back({1, series.PeakValue});
    if (index.HasKeyFlags) {
        for (int32_t n = 2; n <= count; ++n)
            if (index.Entries[size_t(n - 1)] & 1)
                series.KeyFrames.push_back({double(n), series.PeakValue});
    }
    return series;
}

}  // namespace qel::analysis
