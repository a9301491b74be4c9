// Building the frame plan.
#include "frame_plan.h"

#include <cmath>
#include <numeric>

namespace qel::compressor {

namespace {

using u128 = unsigned __int128;

// Narrows the 128-bit intermediate results, saturating at the 32-bit maximum instead of wrapping.
uint32_t clamp32(u128 value) {
    return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(value);
}

}  // namespace

// A positive numerator is frames per second, num/den. Otherwise -num/den is milliseconds per
// frame, so the rate is 1000*den/(-num). For example, /f-40 (num -40, den 1) gives 1000/40, which
// reduces to 25/1.
bool frameRateOf(const Fraction &value, FrameRate &rate) {
    uint64_t num = 0, den = 0;
    if (value.num > 0) {
        num = uint64_t(value.num);
        den = uint64_t(value.den);
    } else {  // milliseconds per frame
        num = 1000 * uint64_t(value.den);
        den = uint64_t(-value.num);
    }
    // Reducing before the range check lets a value whose unreduced terms are too large still pass,
    // as long as its reduced terms fit in 32 bits.
    const uint64_t g = std::gcd(num, den);
    num /= g;
    den /= g;
    if (num == 0 || den == 0 || num > 0xFFFFFFFFu || den > 0xFFFFFFFFu) return false;
    rate = {uint32_t(num), uint32_t(den)};
    return true;
}

bool FramePlan::build(const Options &o, const media::input::VideoInput &input, std::string &error) {
    // /f replaces the input's rate outright. The number of frames stays the same and the duration
    // changes.
    inputRate_ = input.rate().known() ? input.rate() : kDefaultFrameRate;
    if (o.forcedRate.given() && !frameRateOf(o.forcedRate, inputRate_)) {
        error = "/f: the frame rate is out of range";
        return false;
    }
    // /a converts from the rate found above, which may already be forced. Without /a the two rates
    // are equal and inputFrame maps output frames one to one.
    outputRate_ = inputRate_;
    if (o.adjustedRate.given() && !frameRateOf(o.adjustedRate, outputRate_)) {
        error = "/a: the frame rate is out of range";
        return false;
    }

    const uint32_t count = input.frameCount();
    // A /s at or past the frame count fails. This also rejects an input that has no frames at all.
    if (uint32_t(o.startFrame) >= count) {
        error = "/s" + std::to_string(o.startFrame) + ": the input has " + std::to_string(count) +
                " frames (0 to " + std::to_string(count - 1) + ")";
        return false;
    }
    if (o.endFrame >= 0 && o.endFrame < o.startFrame) {
        error =
            "/e" + std::to_string(o.endFrame) + " comes before /s" + std::to_string(o.startFrame);
        return false;
    }
    first_ = uint32_t(o.startFrame);
    // An absent /e (-1) or one past the end is clamped to the last frame.
    const uint32_t last =
        o.endFrame < 0 || uint32_t(o.endFrame) >= count ? count - 1 : uint32_t(o.endFrame);
    const uint64_t used = uint64_t(last) - first_ + 1;
    // Output frames: the same duration at the output rate.
    const u128 outFrames =
        u128(used) * outputRate_.num * inputRate_.den / (u128(outputRate_.den) * inputRate_.num);
    if (outFrames > media::input::kMaxFrames) {
        error = "/a: more than " + std::to_string(media::input::kMaxFrames) + " frames";
        return false;
    }
    // A conversion that truncates to zero still yields one output frame, so the plan is never
    // empty.
    frames_ = outFrames == 0 ? 1 : uint32_t(outFrames);
    const double fps = double(outputRate_.num) / outputRate_.den;
    // Without /k, the interval is five seconds of output frames, at least 1. At 30000/1001 fps
    // this is round(149.85) = 150.
    keyInterval_ = o.keyInterval >= 0
                       ? uint32_t(o.keyInterval)
                       : uint32_t(std::max(1.0, std::round(fps * kDefaultKeySeconds)));
    return true;
}

// Must run after build: resolveRate needs original_, and target and peak need outputRate_.
void FramePlan::setTargets(const Options &o, double originalBytesPerSecond,
                           const std::vector<Hint> &hints) {
    original_ = originalBytesPerSecond;
    rate_ = resolveRate(o.dataRate);
    peak_ = resolvePeak(o.peak, rate_);
    spans_.clear();
    // Hints are stored in reverse order, so spanOf's first match is the hint that appears latest
    // in the file. This makes later lines win where ranges overlap.
    for (auto h = hints.rbegin(); h != hints.rend(); ++h) {
        // A hint with its own rate but no peak gets /m applied to that new rate. A hint with
        // neither keeps the global peak.
        const uint64_t rate = h->rate > 0 ? resolveRate(h->rate) : rate_;
        const uint64_t peak = h->peak.given() ? resolvePeak(h->peak, rate)
                              : h->rate > 0   ? resolvePeak(o.peak, rate)
                                              : peak_;
        spans_.push_back({h->start, h->end, rate, peak, h->key});
    }
}

uint64_t FramePlan::resolveRate(int64_t value) const {
    // Values of 200 or less are percentages of the original. For example, /d50 with an original of
    // 400000 bytes per second gives 200000. The result is clamped to the range 1 to 2^32-1.
    const double rate = value <= 200 ? original_ * double(value) / 100.0 : double(value);
    return rate < 1 ? 1 : rate > 0xFFFFFFFFp0 ? 0xFFFFFFFFu : uint64_t(rate);
}

uint64_t FramePlan::resolvePeak(const Fraction &value, uint64_t rate) const {
    const double multiple = value.value();
    // Multiples of 10 or less scale the rate; larger values are bytes per second. The peak is
    // never below the rate, so /m3 at 250000 gives 750000 and /m0.5 gives 250000.
    const double peak = multiple <= 10 ? double(rate) * multiple : multiple;
    return peak < double(rate) ? rate : peak > 0xFFFFFFFFp0 ? 0xFFFFFFFFu : uint64_t(peak);
}

// Linear search where the first match wins; spans_ is ordered newest first.
const FramePlan::Span *FramePlan::spanOf(uint32_t frame) const {
    for (const Span &span : spans_)
        if (frame >= span.start && frame <= span.end) return &span;
    return nullptr;
}

// Maps output time back to input time, truncating. Going from 30 to 25 fps, output frame 5 becomes
// 5*30/25 = 6, counted from the first used frame.
uint32_t FramePlan::inputFrame(uint32_t frame) const {
    return first_ + uint32_t(u128(frame) * inputRate_.num * outputRate_.den /
                             (u128(inputRate_.den) * outputRate_.num));
}

uint32_t FramePlan::target(uint32_t frame) const {
    const Span *span = spanOf(frame);
    const uint64_t rate = span ? span->rate : rate_;
    // Bytes up to the end of this frame less bytes up to its start.
    const u128 perSecond = u128(rate) * outputRate_.den;
    const u128 bytes =
        (u128(frame) + 1) * perSecond / outputRate_.num - u128(frame) * perSecond / outputRate_.num;
    return bytes < 1 ? 1 : clamp32(bytes);
}

uint32_t FramePlan::peak(uint32_t frame) const {
    const Span *span = spanOf(frame);
    const uint64_t peak = span ? span->peak : peak_;
    // Rounds the per-frame peak up, and never lets it fall below that frame's target.
    const u128 bytes = (u128(peak) * outputRate_.den + outputRate_.num - 1) / outputRate_.num;
    const uint32_t floor = target(frame);
    return bytes < floor ? floor : clamp32(bytes);
}

// Frame 0 is always a key frame. A span's key flag only marks the span's first frame.
bool FramePlan::keyRequested(uint32_t frame) const {
    if (frame == 0) return true;
    for (const Span &span : spans_)
        if (span.key && span.start == frame) return true;
    return false;
}

}  // namespace qel::compressor
