// Sound through the sound server's simple interface. pa_simple_write blocks
// until the server has room, so a writer thread feeds the server from a
// queue that write() fills without blocking. The played position is the
// frames sent less the server's latency, carried forward by the clock
// between two latency readings. Pausing flushes the server and puts what it
// had not yet played back at the front of the queue, so nothing is lost.
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <thread>
#include <vector>

#include "platform/audio_out.h"

namespace qel::platform {
namespace {

// Caps the queue at two seconds of frames; once it is full, write() accepts fewer values than
// offered.
constexpr uint32_t kQueueSeconds = 2;
// Length of each block handed to pa_simple_write, and also how long the idle writer waits before
// checking the latency again.
constexpr uint32_t kChunkMilliseconds = 20;
// Asks the server to keep about this much audio buffered; at 48000 Hz stereo the target is 48000 ×
// 2 × 2 × 100 / 1000 = 19200 bytes.
constexpr uint32_t kServerBufferMilliseconds = 100;

// Opens a playback stream of signed 16-bit little-endian samples; on failure it returns null and
// code receives the server's error. The uint32_t(-1) fields leave those buffer sizes to the
// server.
pa_simple *connect(const std::string &application, uint32_t rate, uint32_t channels, int &error) {
    pa_sample_spec format{};
    format.format = PA_SAMPLE_S16LE;
    format.rate = rate;
    format.channels = uint8_t(channels);
    const uint32_t bytes = rate * channels * 2 * kServerBufferMilliseconds / 1000;
    pa_buffer_attr attributes{};
    attributes.maxlength = uint32_t(-1);
    attributes.tlength = bytes;
    attributes.prebuf = uint32_t(-1);
    attributes.minreq = uint32_t(-1);
    attributes.fragsize = uint32_t(-1);
    return pa_simple_new(nullptr, application.c_str(), PA_STREAM_PLAYBACK, nullptr, "playback",
                         &format, nullptr, &attributes, &error);
}

class PulseAudioOutput final : public AudioOutput {
public:
    explicit PulseAudioOutput(std::string application) : application_(std::move(application)) {}
    ~PulseAudioOutput() override { stop(); }

    // Any running stream is stopped first, and the format is checked before connecting. All
    // counters are reset under the lock before the writer thread starts.
    bool start(uint32_t sampleRate, uint32_t channels, std::string &error) override {
        stop();
        if (sampleRate < 1000 || sampleRate > 384000 || channels < 1 || channels > 8) {
            error = "the sound format " + std::to_string(sampleRate) + " Hz, " +
                    std::to_string(channels) + " channels is not supported";
            return false;
        }
        int code = 0;
        pa_simple *stream = connect(application_, sampleRate, channels, code);
        if (!stream) {
            error = std::string("the sound server refused the stream: ") + pa_strerror(code);
            return false;
        }
        std::lock_guard guard(lock_);
        stream_ = stream;
        rate_ = sampleRate;
        channels_ = channels;
        queue_.clear();
        history_.clear();
        written_ = sent_ = latency_ = reported_ = 0;
        latencyAt_ = steadyMicroseconds();
        paused_ = flushed_ = quit_ = false;
        writer_ = std::thread([this] { feed(); });
        return true;
    }

    // Returns the number of values taken, not frames. At 48000 Hz stereo the capacity is 192000
    // values; with 5 values of room and 2 channels, only 4 are taken.
    size_t write(const int16_t *values, size_t count) override {
        std::lock_guard guard(lock_);
        if (!stream_) return 0;
        const uint64_t capacity = uint64_t(kQueueSeconds) * rate_ * channels_;
        const uint64_t room = capacity > queue_.size() ? capacity - queue_.size() : 0;
        size_t take = std::min<uint64_t>(count, room);
        // Whole frames only, so the queue stays frame-aligned for the writer's chunks and for
        // requeueing.
        take -= take % channels_;
        queue_.insert(queue_.end(), values, values + take);
        written_ += take / channels_;
        wake_.notify_all();
        return take;
    }

    uint64_t framesPlayed() override {
        std::lock_guard guard(lock_);
        return playedLocked();
    }

    uint64_t framesWritten() override {
        std::lock_guard guard(lock_);
        return written_;
    }

    // Pausing freezes reported_ at the current estimate. latencyAt_ is reset both ways, so after a
    // resume the clock counts from the resume and not from before the pause.
    void setPaused(bool paused) override {
        std::lock_guard guard(lock_);
        if (paused == paused_ || !stream_) return;
        if (paused) reported_ = playedLocked();
        latencyAt_ = steadyMicroseconds();
        paused_ = paused;
        wake_.notify_all();
    }

    // The lock must be released before the join, because the writer needs it to see quit_. The
    // stream is freed only after the join, so the writer never touches a freed stream.
    void stop() override {
        std::unique_lock guard(lock_);
        if (!stream_) return;
        quit_ = true;
        wake_.notify_all();
        guard.unlock();
        writer_.join();
        guard.lock();
        pa_simple_free(stream_);
        stream_ = nullptr;
        queue_.clear();
    }

    std::string name() const override { return "PulseAudio"; }

private:
    // Estimates the played frames as sent less latency, plus the clock time since the last latency
    // reading, capped at sent_ and never going backwards. Example: 48000 sent, 4800 latency and
    // 10000 µs at 48000 Hz give 43200 + 480 = 43680. While paused, it returns the frozen value.
    uint64_t playedLocked() {
        if (!paused_) {
            uint64_t played = sent_ > latency_ ? sent_ - latency_ : 0;
            const int64_t since = steadyMicroseconds() - latencyAt_;
            if (since > 0) played += uint64_t(since) * rate_ / 1000000u;
            reported_ = std::max(reported_, std::min(played, sent_));
        }
        return reported_;
    }

    // The writer thread: sends chunks, reads the latency, flushes on pause.
    void feed() {
        std::unique_lock guard(lock_);
        // At 48000 Hz stereo, a chunk is 48000 × 2 × 20 / 1000 = 1920 values.
        const size_t chunk = size_t(rate_) * channels_ * kChunkMilliseconds / 1000;
        std::vector<int16_t> block;
        while (!quit_) {
            if (paused_) {
                // The server is flushed once per pause, outside the lock since the call talks to
                // the server. What it dropped then goes back to the front of the queue.
                if (!flushed_) {
                    guard.unlock();
                    int code = 0;
                    pa_simple_flush(stream_, &code);
                    guard.lock();
                    requeueUnplayed();
                    flushed_ = true;
                }
                wake_.wait(guard);
                continue;
            }
            flushed_ = false;
            // With nothing to send, the writer waits up to one chunk's time and then rereads the
            // latency, so the estimate keeps following the server as it drains.
            if (queue_.empty()) {
                wake_.wait_for(guard, std::chrono::milliseconds(kChunkMilliseconds));
                readLatency(guard);
                continue;
            }
            const size_t take = std::min(chunk - chunk % channels_, queue_.size());
            block.assign(queue_.begin(), queue_.begin() + ptrdiff_t(take));
            queue_.erase(queue_.begin(), queue_.begin() + ptrdiff_t(take));
            // The block is recorded before it is sent, so a later flush can put it back.
            remember(block);
            // The lock is released during the blocking write, so write() and framesPlayed() don't
            // stall behind the server.
            guard.unlock();
            int code = 0;
            const bool ok = pa_simple_write(stream_, block.data(), take * 2, &code) == 0;
            guard.lock();
            sent_ += take / channels_;
            if (!ok) {  // the server went away: carry on as if it had played
                latency_ = 0;
                latencyAt_ = steadyMicroseconds();
                continue;
            }
            readLatency(guard);
        }
    }

    // Converts the server's microseconds to frames, capped at sent_. A failed reading (-1) keeps
    // the previous latency and time.
    void readLatency(std::unique_lock<std::mutex> &guard) {
        guard.unlock();
        int code = 0;
        const pa_usec_t latency = pa_simple_get_latency(stream_, &code);
        guard.lock();
        if (latency == pa_usec_t(-1)) return;
        latency_ = std::min<uint64_t>(sent_, latency * rate_ / 1000000u);
        latencyAt_ = steadyMicroseconds();
    }

    // Keeps the last second sent, to put back what a flush drops.
    void remember(const std::vector<int16_t> &block) {
        history_.insert(history_.end(), block.begin(), block.end());
        const size_t keep = size_t(rate_) * channels_;
        if (history_.size() > keep)
            history_.erase(history_.begin(), history_.begin() + ptrdiff_t(history_.size() - keep));
    }

    // Puts back the frames that were sent but not yet reported played, limited to what history
    // holds (one second). Example: 10000 sent and 9000 reported requeue 1000 frames, and sent_
    // drops to 9000.
    void requeueUnplayed() {
        const uint64_t unplayed =
            std::min<uint64_t>(sent_ - std::min(sent_, reported_), history_.size() / channels_);
        const size_t values = size_t(unplayed) * channels_;
        queue_.insert(queue_.begin(), history_.end() - ptrdiff_t(values), history_.end());
        history_.resize(history_.size() - values);
        sent_ -= unplayed;
        latency_ = 0;
    }

    std::string application_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::thread writer_;
    pa_simple *stream_ = nullptr;
    uint32_t rate_ = 0, channels_ = 1;
    std::deque<int16_t> queue_;
    std::vector<int16_t> history_;
    // written_ counts frames accepted by write(), sent_ counts frames handed to the server,
    // latency_ is in frames, and reported_ is the last position returned.
    uint64_t written_ = 0, sent_ = 0, latency_ = 0, reported_ = 0;
    // latencyAt_ is the steady clock, in microseconds, of the last latency reading or pause
    // change.
    int64_t latencyAt_ = 0;
    bool paused_ = false, flushed_ = false, quit_ = false;
};

}  // namespace

// Probes for a server with a 44100 Hz stereo stream and frees the probe at once. Without a server,
// it returns NullAudioOutput and explains why in note.
std::unique_ptr<AudioOutput> openSystemAudioOutput(std::string_view applicationName,
                                                   std::string &note) {
    note.clear();
    const std::string application(applicationName);
    int code = 0;
    if (pa_simple *probe = connect(application, 44100, 2, code)) {
        pa_simple_free(probe);
        return std::make_unique<PulseAudioOutput>(application);
    }
    note = std::string("no sound server (") + pa_strerror(code) + "): playing without sound";
    return std::make_unique<NullAudioOutput>();
}

}  // namespace qel::platform
