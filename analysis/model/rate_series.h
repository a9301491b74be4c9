// The values the chart plots, in the unit shown: bytes per second or bytes
// per frame, per frame and as a one-second moving average, the key-frame
// marks and the four reference lines.
#pragma once

#include <cstdint>
#include <vector>

#include "frame_index.h"

namespace qel::analysis {

// Transfer rates of the reference drives, bytes per second.
inline constexpr double kRate1xCdRom = 150000;
inline constexpr double kRate2xCdRom = 300000;
inline constexpr double kRate4xCdRom = 600000;
inline constexpr double kRateDvd = 1250000;

struct ChartPoint {
    double x;  // frame number, from 1
    double y;
};

struct RateLines {
    double Rate1x = 0;
    double Rate2x = 0;
    double Rate4x = 0;
    double RateDVD = 0;
};

struct RateSeries {
    std::vector<ChartPoint> Average;    // one-second moving average
    std::vector<ChartPoint> PerFrame;   // value of every frame
    std::vector<ChartPoint> KeyFrames;  // a mark at the peak's height on every key frame
    double PeakValue = 0;               // largest per-frame value
    RateLines Lines;
};

// The reference lines in the unit shown (bytes per frame: the rate times the
// frame's duration).
RateLines ComputeRateLines(int32_t frameTime, bool perSecondMode);

// Every plotted value of a loaded index. The average shown at frame n is the
// whole-number mean size of the FramesPerSecond frames that start at n;
// frames past the end count as 0, so the average falls towards the end.
// Frame 1 always carries a key-frame mark; the others only when the file
// marks key frames.
RateSeries ComputeRateSeries(const TFrameIndex &index, bool perSecondMode);

}  // namespace qel::analysis
