// Which input frame each output frame shows, and the byte targets, peaks
// and key-frame requests of every output frame.
//
// Frame rates: the input's own rate, or 30 frames per second for inputs
// without one; /f replaces it (all frames kept, the duration changes); /a
// then converts to another rate (frames dropped or repeated, the duration
// kept). Negative /f and /a values are milliseconds per frame.
// Targets: /d bytes per second (a percentage of the original's bytes per
// second when 200 or less), spread over the frames so that every second
// adds up exactly; the peak is /m times that rate when /m is 10 or less,
// else /m bytes per second; hints override both for their frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hints.h"
#include "media/input/video_input.h"
#include "options.h"

namespace qel::compressor {

using media::input::FrameRate;

inline constexpr FrameRate kDefaultFrameRate{30, 1};
// Key frames every this many seconds unless /k says otherwise.
inline constexpr uint32_t kDefaultKeySeconds = 5;

// A switch's rate value as frames per second (negative: milliseconds per
// frame); false when it does not fit 32-bit terms.
bool frameRateOf(const Fraction &value, FrameRate &rate);

class FramePlan {
public:
    // Rates, the frames used and the output frames.
    bool build(const Options &options, const media::input::VideoInput &input, std::string &error);
    // The targets, once the original's data rate (pictures and sound) is known.
    void setTargets(const Options &options, double originalBytesPerSecond,
                    const std::vector<Hint> &hints);

    uint32_t frames() const { return frames_; }
    FrameRate inputRate() const { return inputRate_; }
    FrameRate outputRate() const { return outputRate_; }
    uint32_t firstInputFrame() const { return first_; }
    // Where the first input frame used starts, in seconds of the input.
    double startSeconds() const { return double(first_) * inputRate_.den / inputRate_.num; }
    uint32_t keyInterval() const { return keyInterval_; }
    uint64_t bytesPerSecond() const { return rate_; }
    uint64_t peakBytesPerSecond() const { return peak_; }

    uint32_t inputFrame(uint32_t frame) const;
    uint32_t target(uint32_t frame) const;
    uint32_t peak(uint32_t frame) const;
    bool keyRequested(uint32_t frame) const;

private:
    struct Span {
        uint32_t start, end;
        uint64_t rate, peak;
        bool key;
    };
    uint64_t resolveRate(int64_t value) const;
    uint64_t resolvePeak(const Fraction &value, uint64_t rate) const;
    const Span *spanOf(uint32_t frame) const;

    uint32_t frames_ = 0, first_ = 0, keyInterval_ = 0;
    FrameRate inputRate_, outputRate_;
    double original_ = 0;
    uint64_t rate_ = 0, peak_ = 0;
    std::vector<Span> spans_;  // from the hints, later ones first
};

}  // namespace qel::compressor
