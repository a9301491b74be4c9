// The progress line on a terminal: frame, frames compressed per second, the
// data rate of the file so far and the time left, rewritten in place.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "frame_plan.h"

namespace qel::compressor {

// "frame 120/300, 24.5 fps, 251,234 bytes/s, 0:07 left".
std::string progressLine(uint32_t framesDone, uint32_t totalFrames, double elapsedSeconds,
                         uint64_t fileBytes, FrameRate outputRate);

// 1234567 -> "1,234,567".
std::string groupedNumber(uint64_t value);

class Progress {
public:
    // show: print at all (a terminal, not -q).
    Progress(bool show, uint32_t totalFrames, FrameRate outputRate);
    // framesDone frames written, taking fileBytes; prints at most a few
    // times a second.
    void update(uint32_t framesDone, uint64_t fileBytes);
    // Clears the line.
    void finish();
    double elapsedSeconds() const;

private:
    bool show_;
    uint32_t total_;
    FrameRate rate_;
    std::chrono::steady_clock::time_point start_, lastPrint_;
    bool printed_ = false;
    size_t width_ = 0;
};

}  // namespace qel::compressor
