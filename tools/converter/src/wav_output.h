// One sound track written as a WAV file: channels mixed down or doubled,
// the rate converted (libsamplerate), 16-bit or 8-bit samples (libsndfile).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "output_names.h"

typedef struct sf_private_tag SNDFILE;
typedef struct SRC_STATE_tag SRC_STATE;

namespace taviconv {

struct SoundFormat {
    uint32_t rate = 0;
    uint32_t channels = 0;  // 1 or 2
    uint32_t bits = 16;     // 8 or 16 (the input is always 16)
};

class WavOutput {
public:
    WavOutput() = default;
    ~WavOutput();
    WavOutput(const WavOutput &) = delete;
    WavOutput &operator=(const WavOutput &) = delete;

    // Starts name (through a temporary file) for samples of format in,
    // written in format out.
    bool open(const std::string &name, SoundFormat in, SoundFormat out, std::string &error);
    // Interleaved 16-bit values of the input format (whole sample frames).
    bool write(const int16_t *values, size_t count, std::string &error);
    // Drains the rate converter, closes the file and moves it into place.
    bool finish(std::string &error);
    // Sample frames written so far.
    uint64_t framesWritten() const { return written_; }

private:
    bool put(const float *frames, size_t count, std::string &error);
    bool convert(bool last, std::string &error);

    std::unique_ptr<PendingFile> file_;
    SNDFILE *sound_ = nullptr;
    SRC_STATE *resampler_ = nullptr;
    SoundFormat in_, out_;
    double ratio_ = 1.0;
    std::vector<float> pending_, converted_;
    uint64_t written_ = 0;
};

}  // namespace taviconv
