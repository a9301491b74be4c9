// The samples of a sound file as libsndfile reads them: 16-bit values, the
// file's channels interleaved, from a first frame behind skipped bytes.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace qel::sound {

struct InputFormat {
    // 0: the file describes itself. 1 to 4: headerless samples, 8-bit mono,
    // 8-bit stereo, 16-bit mono, 16-bit stereo (8-bit unsigned, 16-bit signed
    // little-endian).
    uint32_t headerless = 0;
    uint32_t headerlessRate = 0;
    // Bytes of samples to skip: whole frames of a file with a header, any
    // count of a headerless file.
    uint64_t skipBytes = 0;
};

class SoundInput {
public:
    SoundInput() = default;
    ~SoundInput();
    SoundInput(const SoundInput &) = delete;
    SoundInput &operator=(const SoundInput &) = delete;

    // False, with a message for the user, when the file can't be read.
    bool open(const std::string &name, const InputFormat &format, std::string &error);

    uint32_t rate() const { return rate_; }
    uint32_t channels() const { return channels_; }
    // 8 for 8-bit files, else 16.
    uint32_t bits() const { return bits_; }
    // Frames behind the skipped bytes.
    uint64_t frames() const { return frames_; }

    // Positions at a frame counted from the first one behind the skip.
    bool seek(uint64_t frame);
    // Reads up to count frames of channels() values; fewer at the end or on
    // a read error.
    size_t read(int16_t *values, size_t count);

private:
    bool openHeaderless(const std::string &name, const InputFormat &format, std::string &error);
    bool seekToStart(const std::string &name, std::string &error);

    SNDFILE *file_ = nullptr;
    std::FILE *raw_ = nullptr;  // headerless input, read through libsndfile's virtual I/O
    int64_t rawOffset_ = 0;
    int64_t rawSize_ = 0;
    SF_VIRTUAL_IO io_{};
    uint32_t rate_ = 0;
    uint32_t channels_ = 0;
    uint32_t bits_ = 16;
    uint64_t frames_ = 0;
    uint64_t firstFrame_ = 0;

    friend struct HeaderlessIo;
};

}  // namespace qel::sound
