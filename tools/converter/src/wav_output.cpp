/*
 * Streams interleaved 16-bit samples into a WAV file through libsndfile, resampling with
 * libsamplerate when the rates differ. open() must come first. Each write() turns its frames into
 * floats in the output's channel layout and appends them to pending_, then hands them straight to
 * put() or passes them through convert(). finish() drains the converter, closes the file and
 * commits the PendingFile; until it succeeds, the destructor closes the handles and the
 * uncommitted temporary file is removed.
 */
#include "wav_output.h"

#include <samplerate.h>
#include <sndfile.h>

namespace taviconv {

WavOutput::~WavOutput() {
    // Non-null only when finish() never reached sf_close.
    if (sound_) sf_close(sound_);
    if (resampler_) src_delete(resampler_);
}

bool WavOutput::open(const std::string &name, SoundFormat in, SoundFormat out, std::string &error) {
    in_ = in;
    out_ = out;
    file_ = std::make_unique<PendingFile>(name);
    SF_INFO info{};
    info.samplerate = static_cast<int>(out.rate);
    info.channels = static_cast<int>(out.channels);
    info.format = SF_FORMAT_WAV | (out.bits == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);
    sound_ = sf_open(file_->tempName().c_str(), SFM_WRITE, &info);
    if (!sound_) {
        // With no handle, sf_strerror reports the failure of the last sf_open.
        error = "cannot create " + name + ": " + sf_strerror(nullptr);
        return false;
    }
    // The rate converter may overshoot full scale a little: limit, not wrap.
    sf_command(sound_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    if (in.rate != out.rate) {
        int failure = 0;
        // pending_ already holds the output's channel count, so the resampler is created for
        // out.channels, not in.channels.
        resampler_ = src_new(SRC_SINC_MEDIUM_QUALITY, static_cast<int>(out.channels), &failure);
        if (!resampler_) {
            error = std::string("cannot convert the sample rate: ") + src_strerror(failure);
            return false;
        }
        // 22050 to 44100 Hz gives a ratio of 2.0.
        ratio_ = static_cast<double>(out.rate) / in.rate;
    }
    return true;
}

bool WavOutput::write(const int16_t *values, size_t count, std::string &error) {
    // A trailing partial frame is ignored.
    const size_t frames = count / in_.channels;
    for (size_t f = 0; f < frames; ++f) {
        const int16_t *frame = values + f * in_.channels;
        // Values scaled to [-1, 1) as libsndfile and libsamplerate take them.
        const float left = frame[0] / 32768.0f;
        // A mono input is doubled by copying left into right.
        const float right = in_.channels == 2 ? frame[1] / 32768.0f : left;
        if (out_.channels == 1) {
            // Stereo to mono averages the two sides: 0.5 and -0.5 give 0.
            pending_.push_back(in_.channels == 2 ? (left + right) / 2 : left);
        } else {
            pending_.push_back(left);
            pending_.push_back(right);
        }
    }
    return resampler_ ? convert(false, error) : put(nullptr, 0, error);
}

// Writes count frames of frames, or (frames null) all that is pending.
bool WavOutput::put(const float *frames, size_t count, std::string &error) {
    if (!frames) {
        frames = pending_.data();
        count = pending_.size() / out_.channels;
    }
    const sf_count_t done = sf_writef_float(sound_, frames, static_cast<sf_count_t>(count));
    // With a resampler, pending_ is trimmed by convert() instead, which keeps the input not yet
    // consumed.
    if (!resampler_) pending_.clear();
    if (done != static_cast<sf_count_t>(count)) {
        error = std::string("cannot write the sound: ") + sf_strerror(sound_);
        return false;
    }
    written_ += count;
    return true;
}

bool WavOutput::convert(bool last, std::string &error) {
    const size_t inFrames = pending_.size() / out_.channels;
    // Room for the expected output plus 256 frames of slack: 1000 stereo frames at ratio 2 get
    // (2000 + 256) x 2 floats. When more is produced, the loop runs again.
    converted_.resize((static_cast<size_t>(inFrames * ratio_) + 256) * out_.channels);
    SRC_DATA data{};
    data.data_in = pending_.data();
    data.input_frames = static_cast<long>(inFrames);
    data.src_ratio = ratio_;
    data.end_of_input = last ? 1 : 0;
    for (;;) {
        data.data_out = converted_.data();
        data.output_frames = static_cast<long>(converted_.size() / out_.channels);
        if (const int failure = src_process(resampler_, &data); failure != 0) {
            error = std::string("cannot convert the sample rate: ") + src_strerror(failure);
            return false;
        }
        if (!put(converted_.data(), static_cast<size_t>(data.output_frames_gen), error))
            return false;
        // Consumed input is skipped; the rest is offered in the next round.
        data.data_in += data.input_frames_used * out_.channels;
        data.input_frames -= data.input_frames_used;
        // Done once nothing moves; at the end the converter may hold output
        // back until it is asked again.
        if (data.input_frames_used == 0 && data.output_frames_gen == 0) break;
        // Mid-stream, stop once the input is used up; at the end, keep calling until the converter
        // yields nothing more.
        if (data.input_frames == 0 && !last) break;
    }
    // Unconsumed input stays at the front of pending_ for the next write() or finish().
    pending_.erase(pending_.begin(), pending_.begin() + (data.data_in - pending_.data()));
    return true;
}

bool WavOutput::finish(std::string &error) {
    if (resampler_ && !convert(true, error)) return false;
    if (!resampler_ && !put(nullptr, 0, error)) return false;
    const int closed = sf_close(sound_);
    // Cleared so the destructor does not close it again; after a failed close, file_ removes the
    // temporary file.
    sound_ = nullptr;
    if (closed != 0) {
        error = std::string("cannot finish the sound file: ") + sf_strerror(nullptr);
        return false;
    }
    return file_->commit(error);
}

}  // namespace taviconv
