// The data-rate figures of a frame index, by the analysis program's
// arithmetic: the largest frame in bytes per second, and the fullest second
// as the peak of its one-second moving average.
#pragma once

#include <cstdint>
#include <vector>

#include "model/frame_index.h"

namespace qel::info {

struct RateFigures {
    uint64_t totalBytes = 0;   // of all frames
    uint64_t average = 0;      // bytes per second over the duration
    double peakFrameRate = 0;  // bytes per second of the largest frame
    uint32_t peakFrame = 0;    // from 0
    uint32_t peakFrameBytes = 0;
    double peakSecondRate = 0;        // bytes per second of the fullest run of a second's frames
    uint32_t peakSecondFrame = 0;     // where that run starts, from 0
    std::vector<uint32_t> keyFrames;  // from 0; empty when the file marks none
};

// seconds: the file's duration.
RateFigures ComputeRateFigures(const analysis::TFrameIndex &index, double seconds);

}  // namespace qel::info
