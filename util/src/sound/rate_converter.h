// Sample rate conversion through libsamplerate, pulling its input on demand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

typedef struct SRC_STATE_tag SRC_STATE;

namespace qel::sound {

class RateConverter {
public:
    // Stores up to frames frames of the source's values; returns how many,
    // 0 at its end.
    using Pull = std::function<size_t(int16_t *values, size_t frames)>;

    RateConverter() = default;
    ~RateConverter();
    RateConverter(const RateConverter &) = delete;
    RateConverter &operator=(const RateConverter &) = delete;

    // False, with a message for the user, when the ratio (output rate over
    // input rate) is out of libsamplerate's range.
    bool open(uint32_t channels, uint32_t inputRate, uint32_t outputRate, std::string &error);

    // Produces up to frames frames; fewer once the source has ended and the
    // converter has given out everything it held.
    size_t produce(int16_t *values, size_t frames, const Pull &pull);

    void reset();

private:
    static constexpr size_t kChunkFrames = 4096;

    SRC_STATE *state_ = nullptr;
    uint32_t channels_ = 0;
    double ratio_ = 1.0;
    std::vector<int16_t> pulled_;
    std::vector<float> input_, output_;
    size_t inputFrames_ = 0;
    size_t inputUsed_ = 0;
    bool sourceEnded_ = false;
    bool drained_ = false;
};

}  // namespace qel::sound
