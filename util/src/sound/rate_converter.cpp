/*
 * Wraps a libsamplerate converter. open sets the ratio, creates the state and sizes three
 * one-chunk buffers. produce pulls 16-bit chunks from the source only as the converter uses them
 * up, converts them to float, and turns the output back into 16-bit values. reset restarts the
 * converter and the pull bookkeeping. produce needs a successful open first.
 */
#include "sound/rate_converter.h"

#include <samplerate.h>

#include <algorithm>

namespace qel::sound {

RateConverter::~RateConverter() {
    if (state_) src_delete(state_);
}

bool RateConverter::open(uint32_t channels, uint32_t inputRate, uint32_t outputRate,
                         std::string &error) {
    ratio_ = static_cast<double>(outputRate) / inputRate;
    if (!src_is_valid_ratio(ratio_)) {
        error = "Error: can't convert " + std::to_string(inputRate) + " to " +
                std::to_string(outputRate) + " samples per second (at most 256 times up or down).";
        return false;
    }
    int status = 0;
    state_ = src_new(SRC_SINC_MEDIUM_QUALITY, static_cast<int>(channels), &status);
    if (!state_) {
        error =
            std::string("Error: can't start the rate conversion: ") + src_strerror(status) + ".";
        return false;
    }
    channels_ = channels;
    pulled_.resize(kChunkFrames * channels);
    input_.resize(kChunkFrames * channels);
    output_.resize(kChunkFrames * channels);
    return true;
}

void RateConverter::reset() {
    if (state_) src_reset(state_);
    inputFrames_ = inputUsed_ = 0;
    sourceEnded_ = drained_ = false;
}

size_t RateConverter::produce(int16_t *values, size_t frames, const Pull &pull) {
    size_t produced = 0;
    while (produced < frames && !drained_) {
        // A new chunk is pulled only once the last one is fully used. An empty pull marks the end,
        // after which end_of_input lets the converter flush what it still holds.
        if (inputUsed_ == inputFrames_ && !sourceEnded_) {
            inputFrames_ = pull(pulled_.data(), kChunkFrames);
            inputUsed_ = 0;
            sourceEnded_ = inputFrames_ == 0;
            src_short_to_float_array(pulled_.data(), input_.data(),
                                     static_cast<int>(inputFrames_ * channels_));
        }
        SRC_DATA data{};
        data.data_in = input_.data() + inputUsed_ * channels_;
        data.input_frames = static_cast<long>(inputFrames_ - inputUsed_);
        data.data_out = output_.data();
        // Output is capped at one chunk, because output_ holds only kChunkFrames frames.
        data.output_frames = static_cast<long>(std::min(frames - produced, kChunkFrames));
        data.end_of_input = sourceEnded_ ? 1 : 0;
        data.src_ratio = ratio_;
        if (src_process(state_, &data) != 0) {
            drained_ = true;  // nothing more can come
            break;
        }
        inputUsed_ += static_cast<size_t>(data.input_frames_used);
        const auto made = static_cast<size_t>(data.output_frames_gen);
        src_float_to_short_array(output_.data(), values + produced * channels_,
                                 static_cast<int>(made * channels_));
        produced += made;
        // When the source has ended and a call makes nothing, the converter is drained, and
        // produce returns 0 until reset.
        if (made == 0 && sourceEnded_) drained_ = true;
    }
    return produced;
}

}  // namespace qel::sound
