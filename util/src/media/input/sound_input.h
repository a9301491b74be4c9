// Sound input: sound files through libsndfile (WAV and the other formats it
// reads), and the built-in clip's tone; and their conversion to the 16-bit
// samples the encoder takes, at a chosen rate (libsamplerate), channel
// count (1 or 2) and depth (8 or 16 bits).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qel::media::input {

struct SoundFormat {
    uint32_t sampleRate = 0;
    uint32_t channels = 0;
    uint32_t bits = 16;  // 8 for 8-bit sources (and a-law, u-law), else 16
};

// The most channels and the highest rate a sound input may have.
inline constexpr uint32_t kMaxSoundChannels = 16;
inline constexpr uint32_t kMaxSampleRate = 768000;

class SoundInput {
public:
    virtual ~SoundInput() = default;
    const std::string &name() const { return name_; }
    const SoundFormat &format() const { return format_; }
    uint64_t frames() const { return frames_; }  // sample frames

    // Moves to sample frame frame (beyond the end: nothing more to read).
    virtual bool seek(uint64_t frame, std::string &error) = 0;
    // Up to count sample frames, channels interleaved, in -1..1; fewer only
    // at the end; -1 on failure.
    virtual int64_t read(float *samples, size_t count, std::string &error) = 0;

protected:
    std::string name_;
    SoundFormat format_;
    uint64_t frames_ = 0;
};

// A sound file, or the built-in clip's sound for a builtin:clip name.
std::unique_ptr<SoundInput> openSoundInput(const std::string &name, std::string &error);
// A sound file held in memory (the bytes must outlive the input).
std::unique_ptr<SoundInput> openSoundMemory(const uint8_t *data, size_t size,
                                            const std::string &name, std::string &error);

// Sound converted to the encoder's samples.
class SoundConverter {
public:
    SoundConverter();
    ~SoundConverter();
    SoundConverter(const SoundConverter &) = delete;
    SoundConverter &operator=(const SoundConverter &) = delete;

    // Starts at the source's sample frame startFrame. The target rate must be
    // 1 to kMaxSampleRate, its channels 1 or 2, its bits 8 or 16.
    bool open(std::unique_ptr<SoundInput> source, const SoundFormat &target, uint64_t startFrame,
              std::string &error);
    const SoundFormat &target() const { return target_; }

    // Up to count sample frames of the target's channels; fewer only at the
    // end of the sound; -1 on failure (see error()). 8-bit targets get
    // values rounded to multiples of 256.
    int64_t read(int16_t *samples, size_t count);
    const std::string &error() const { return error_; }

private:
    static long supply(void *self, float **data);
    // Source frames in the target's channel count into buffer_; the count.
    long fill();

    std::unique_ptr<SoundInput> source_;
    SoundFormat target_;
    void *resampler_ = nullptr;
    double ratio_ = 1;
    std::vector<float> raw_, buffer_, out_;
    size_t pending_ = 0;  // frames of buffer_ already handed on (no rate change)
    bool ended_ = false;
    std::string error_;
};

}  // namespace qel::media::input
