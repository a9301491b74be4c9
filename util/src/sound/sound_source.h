// A sound source: the piece of a sound file its parameters choose, converted
// to the rate, width and channels they ask for, delivered as bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound/rate_converter.h"
#include "sound/sound_input.h"
#include "sound/sound_parameters.h"

namespace qel::sound {

class SoundSource {
public:
    // False, with a message for the user, when the file can't be read as
    // sound or the parameters don't fit it.
    bool open(const std::string &name, const SoundParameters &parameters, std::string &error);

    uint32_t rate() const { return rate_; }
    uint32_t bits() const { return bits_; }
    uint32_t channels() const { return channels_; }
    uint32_t frameBytes() const { return channels_ * bits_ / 8; }
    // Bytes from the start to the end.
    uint32_t length() const { return static_cast<uint32_t>(frames_ * frameBytes()); }
    // Bytes delivered since the start.
    uint32_t position() const { return static_cast<uint32_t>(delivered_ * frameBytes()); }
    bool atEnd() const { return delivered_ == frames_; }

    // Delivers up to bytes bytes (whole frames); fewer only at the end. A
    // file that ends early is followed by silence up to the length.
    uint32_t read(uint8_t *out, uint32_t bytes);
    void reset();

private:
    // Input frames of the piece, mixed to the output's channels.
    size_t pull(int16_t *values, size_t frames);

    SoundInput input_;
    std::unique_ptr<RateConverter> converter_;
    uint32_t rate_ = 0;
    uint32_t bits_ = 16;
    uint32_t channels_ = 1;
    uint64_t pieceFrames_ = 0;  // input frames from the start to the end
    uint64_t startFrame_ = 0;   // first input frame behind the skip
    uint64_t pulledFrames_ = 0;
    uint64_t frames_ = 0;  // output frames
    uint64_t delivered_ = 0;
    std::vector<int16_t> fileValues_, values_;
};

}  // namespace qel::sound
