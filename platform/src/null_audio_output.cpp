/*
 * Simulates an audio output that accepts samples and pretends to play them in real time, using a
 * microsecond clock passed in as a function. start fixes the rate and channel count. write admits
 * whole frames into a queue holding at most queueSeconds of audio. framesPlayed reports how far
 * simulated playback has advanced. All state is guarded by one lock. catchUp, called with that
 * lock held, derives the played count from the time elapsed since the current segment began; a
 * segment is a stretch of uninterrupted playback, and write and setPaused restart it.
 */
#include <chrono>

#include "platform/audio_out.h"

namespace qel::platform {

int64_t steadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A queue length of zero becomes one second, so the capacity computed in write is never zero while
// running.
NullAudioOutput::NullAudioOutput(MicrosecondSource now, uint32_t queueSeconds)
    : now_(std::move(now)), queueSeconds_(queueSeconds == 0 ? 1 : queueSeconds) {}

bool NullAudioOutput::start(uint32_t sampleRate, uint32_t channels, std::string &error) {
    if (sampleRate < 1000 || sampleRate > 384000 || channels < 1 || channels > 8) {
        error = "the sound format " + std::to_string(sampleRate) + " Hz, " +
                std::to_string(channels) + " channels is not supported";
        return false;
    }
    std::lock_guard guard(lock_);
    rate_ = sampleRate;
    channels_ = channels;
    running_ = true;
    paused_ = false;
    written_ = played_ = 0;
    segmentStart_ = now_();
    segmentFrames_ = 0;
    return true;
}

void NullAudioOutput::catchUp(int64_t now) {
    if (!running_ || paused_ || played_ >= written_) return;
    const int64_t elapsed = now > segmentStart_ ? now - segmentStart_ : 0;
    // Frames due are those played before the segment plus elapsed time times rate, capped at what
    // was written. At 48000 Hz, 500000 µs after a segment that began at frame 100, due is 100 +
    // 24000 = 24100.
    const uint64_t due = segmentFrames_ + uint64_t(elapsed) * rate_ / 1000000u;
    played_ = due < written_ ? due : written_;
}

size_t NullAudioOutput::write(const int16_t *values, size_t count) {
    (void)values;
    std::lock_guard guard(lock_);
    if (!running_) return 0;
    const int64_t now = now_();
    catchUp(now);
    if (played_ == written_) {  // the queue ran dry: playing resumes with this block
        segmentStart_ = now;
        segmentFrames_ = played_;
    }
    const uint64_t capacity = uint64_t(queueSeconds_) * rate_;
    const uint64_t queued = written_ - played_;
    const uint64_t room = capacity > queued ? capacity - queued : 0;
    // A trailing partial frame is dropped. With 2 channels and 5 values, 2 frames are taken and 4
    // is returned, so the caller sees how much was accepted.
    uint64_t frames = count / channels_;
    if (frames > room) frames = room;
    written_ += frames;
    return size_t(frames * channels_);
}

uint64_t NullAudioOutput::framesPlayed() {
    std::lock_guard guard(lock_);
    catchUp(now_());
    return played_;
}

uint64_t NullAudioOutput::framesWritten() {
    std::lock_guard guard(lock_);
    return written_;
}

void NullAudioOutput::setPaused(bool paused) {
    std::lock_guard guard(lock_);
    const int64_t now = now_();
    if (paused && !paused_) {
        catchUp(now);
        paused_ = true;
    } else if (!paused && paused_) {
        paused_ = false;
        segmentStart_ = now;
        segmentFrames_ = played_;
    }
}

void NullAudioOutput::stop() {
    std::lock_guard guard(lock_);
    running_ = false;
    paused_ = false;
    written_ = played_ = 0;
}

}  // namespace qel::platform
