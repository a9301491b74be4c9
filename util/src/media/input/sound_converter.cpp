// Converting sound to the encoder's samples: channels first (mono is the
// average of all channels; stereo takes the first two, or doubles mono),
// then the rate through libsamplerate, then the depth.
#include <samplerate.h>

#include <cmath>

#include "media/input/sound_input.h"

namespace qel::media::input {

namespace {

// Source frames requested per fill.
constexpr size_t kChunkFrames = 4096;

}  // namespace

SoundConverter::SoundConverter() = default;

SoundConverter::~SoundConverter() {
    if (resampler_) src_delete(static_cast<SRC_STATE *>(resampler_));
}

bool SoundConverter::open(std::unique_ptr<SoundInput> source, const SoundFormat &target,
                          uint64_t startFrame, std::string &error) {
    if (target.sampleRate < 1 || target.sampleRate > kMaxSampleRate ||
        (target.channels != 1 && target.channels != 2) || (target.bits != 8 && target.bits != 16)) {
        error = "unsupported sound conversion (" + std::to_string(target.sampleRate) + " Hz, " +
                std::to_string(target.channels) + " channels, " + std::to_string(target.bits) +
                " bits)";
        return false;
    }
    source_ = std::move(source);
    target_ = target;
    // The seek comes first, so both the resampler's first request and the plain path start at
    // startFrame.
    if (!source_->seek(startFrame, error)) return false;
    // Output frames per input frame: for example, 22050 Hz from 44100 Hz gives 0.5.
    ratio_ = double(target.sampleRate) / source_->format().sampleRate;
    if (target.sampleRate != source_->format().sampleRate) {
        int status = 0;
        // The resampler works on the target channel count because fill mixes channels before the
        // rate changes. With equal rates no resampler is made, and read copies frames straight
        // through.
        resampler_ = src_callback_new(&SoundConverter::supply, SRC_SINC_MEDIUM_QUALITY,
                                      int(target.channels), &status, this);
        if (!resampler_) {
            error = std::string("sound rate conversion: ") + src_strerror(status);
            return false;
        }
    }
    return true;
}

long SoundConverter::fill() {
    // ended_ stays set after the end or a failure, so no later call reads the source again.
    if (ended_) return 0;
    const uint32_t in = source_->format().channels, outChannels = target_.channels;
    raw_.resize(kChunkFrames * in);
    const int64_t got = source_->read(raw_.data(), kChunkFrames, error_);
    if (got <= 0) {
        ended_ = true;
        return got < 0 ? -1 : 0;
    }
    buffer_.resize(size_t(got) * outChannels);
    for (int64_t f = 0; f < got; f++) {
        const float *frame = &raw_[size_t(f) * in];
        float *out = &buffer_[size_t(f) * outChannels];
        // Mono averages all channels, so 0.2 and 0.4 give 0.3. Stereo takes the first two
        // channels, or the single channel twice.
        if (outChannels == 1) {
            float sum = 0;
            for (uint32_t c = 0; c < in; c++) sum += frame[c];
            out[0] = sum / float(in);
        } else {
            out[0] = frame[0];
            out[1] = in > 1 ? frame[1] : frame[0];
        }
    }
    return long(got);
}

long SoundConverter::supply(void *self, float **data) {
    auto *converter = static_cast<SoundConverter *>(self);
    // fill's frames land in buffer_, which is passed as *data and stays valid until the next fill.
    // A failure is answered with 0, which libsamplerate takes as the end, while error_ keeps the
    // message for read.
    const long got = converter->fill();
    *data = converter->buffer_.data();
    return got < 0 ? 0 : got;
}

int64_t SoundConverter::read(int16_t *samples, size_t count) {
    if (!source_) {
        error_ = "no sound is open";
        return -1;
    }
    const uint32_t channels = target_.channels;
    size_t done = 0;
    while (done < count) {
        long got = 0;
        if (resampler_) {
            out_.resize((count - done) * channels);
            got = src_callback_read(static_cast<SRC_STATE *>(resampler_), ratio_,
                                    long(count - done), out_.data());
            if (got == 0 && src_error(static_cast<SRC_STATE *>(resampler_)) != 0) {
                error_ = std::string("sound rate conversion: ") +
                         src_strerror(src_error(static_cast<SRC_STATE *>(resampler_)));
                return -1;
            }
        } else {
            // No rate change: take the source's frames as they come.
            if (pending_ >= buffer_.size() / channels) {
                // When every frame of buffer_ has been handed on, it is filled again. An empty
                // fill clears buffer_, so available becomes 0 and the loop ends.
                pending_ = 0;
                const long filled = fill();
                if (filled < 0) return -1;
                if (filled == 0) buffer_.clear();
            }
            const size_t available = buffer_.size() / channels - pending_;
            const size_t take = available < count - done ? available : count - done;
            out_.assign(buffer_.begin() + long(pending_ * channels),
                        buffer_.begin() + long((pending_ + take) * channels));
            pending_ += take;
            got = long(take);
        }
        // This check also catches a failure that supply met inside the resampler, since supply
        // could only answer 0 frames.
        if (!error_.empty()) return -1;
        // No more frames: fewer than count are returned.
        if (got <= 0) break;
        for (size_t i = 0; i < size_t(got) * channels; i++) {
            float v = out_[i];
            // Values are clamped to -1..1. At 8 bits, -0.3 becomes lround(-38.1) = -38, and times
            // 256 gives -9728. At 16 bits, -0.3 becomes lround(-9830.1) = -9830.
            v = v > 1.0f ? 1.0f : v < -1.0f ? -1.0f : v;
            int32_t s = target_.bits == 8 ? int32_t(std::lround(v * 127.0f)) * 256
                                          : int32_t(std::lround(v * 32767.0f));
            samples[done * channels + i] = int16_t(s);
        }
        done += size_t(got);
    }
    return int64_t(done);
}

}  // namespace qel::media::input
