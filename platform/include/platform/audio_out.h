// Sound output: one stream of interleaved signed 16-bit samples at a time.
// A player feeds the stream ahead of time and takes the number of sample
// frames played as its clock. The system form speaks to the sound server
// (PulseAudio's simple API, in qelplatform_pulse); the null form plays
// nothing but consumes its queue at the sample rate, as a sound card would,
// measured by a time source that tests can drive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace qel::platform {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Begins a new stream (dropping whatever an earlier one still held);
    // false, with the reason in error, when the format is refused.
    virtual bool start(uint32_t sampleRate, uint32_t channels, std::string &error) = 0;
    // Queues whole sample frames taken from count values; returns the number
    // of values taken, fewer when the queue is full. Never blocks.
    virtual size_t write(const int16_t *values, size_t count) = 0;
    // Sample frames of the stream played so far, and queued so far (played
    // or waiting). Played frames stop growing while the queue is empty.
    virtual uint64_t framesPlayed() = 0;
    virtual uint64_t framesWritten() = 0;
    // While paused nothing plays and nothing queued is lost.
    virtual void setPaused(bool paused) = 0;
    // Ends the stream; what is still queued is dropped.
    virtual void stop() = 0;
    // What plays the sound, for notes and statistics.
    virtual std::string name() const = 0;
};

// Microseconds from any fixed origin.
using MicrosecondSource = std::function<int64_t()>;

// The steady clock of the system, as a MicrosecondSource.
int64_t steadyMicroseconds();

// Plays nothing; the queue drains at the sample rate as now() measures time.
// Thread-safe.
class NullAudioOutput final : public AudioOutput {
public:
    explicit NullAudioOutput(MicrosecondSource now = steadyMicroseconds, uint32_t queueSeconds = 4);
    bool start(uint32_t sampleRate, uint32_t channels, std::string &error) override;
    size_t write(const int16_t *values, size_t count) override;
    uint64_t framesPlayed() override;
    uint64_t framesWritten() override;
    void setPaused(bool paused) override;
    void stop() override;
    std::string name() const override { return "no sound device"; }

private:
    // Brings played_ up to now: the queue drains from segmentStart_ on.
    void catchUp(int64_t now);

    MicrosecondSource now_;
    uint32_t queueSeconds_;
    std::mutex lock_;
    uint32_t rate_ = 0;
    uint32_t channels_ = 1;
    bool running_ = false;
    bool paused_ = false;
    uint64_t written_ = 0;
    uint64_t played_ = 0;
    // While playing: the time and the played count the current stretch of
    // uninterrupted playing began with.
    int64_t segmentStart_ = 0;
    uint64_t segmentFrames_ = 0;
};

// The sound server's output, or a NullAudioOutput on the steady clock when
// no server answers; note then says why there is no sound. Defined in
// qelplatform_pulse.
std::unique_ptr<AudioOutput> openSystemAudioOutput(std::string_view applicationName,
                                                   std::string &note);

}  // namespace qel::platform
