/*
 * Opens the sound a mix reads, as a SoundInput of float samples. It can be headerless raw samples,
 * one audio track of a Tavi file through its decoder, or any other file through
 * media::input::openSoundInput, with the declared rate optionally replaced. The two inputs defined
 * here track their frame position so that seek and read work in whole frames. openMixSource
 * chooses the kind and turns skipped bytes into frames for inputs with a header; formatText
 * describes a format for the run's messages.
 */
#include "sound_sources.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "qelutil_tavidec.h"

namespace qel::mixer {

namespace {

using media::input::SoundFormat;
using media::input::SoundInput;

constexpr uint32_t kHeaderlessDefaultRate = 22050;

bool isTaviFile(const std::string &name) {
    std::FILE *file = std::fopen(name.c_str(), "rb");
    // A missing file or one shorter than three bytes counts as not Tavi and goes to the general
    // sound reader.
    char magic[3] = {};
    const bool tavi =
        file && std::fread(magic, 1, 3, file) == 3 && std::memcmp(magic, "TAV", 3) == 0;
    if (file) std::fclose(file);
    return tavi;
}

// Samples without a header: 8-bit unsigned or 16-bit signed little-endian,
// mono or stereo, from behind the skipped bytes.
class HeaderlessSound : public SoundInput {
public:
    ~HeaderlessSound() override {
        if (file_) std::fclose(file_);
    }

    bool open(const MixOptions &o, std::string &error) {
        name_ = o.sound;
        // treatAs sets the layout: odd values mono, even stereo; 1 and 2 are 8-bit, 3 and 4 are
        // 16-bit. Without a given rate, 22050 Hz is taken.
        format_ = {o.inputRate ? o.inputRate : kHeaderlessDefaultRate, o.treatAs % 2 ? 1u : 2u,
                   o.treatAs <= 2 ? 8u : 16u};
        file_ = std::fopen(o.sound.c_str(), "rb");
        if (!file_ || std::fseek(file_, 0, SEEK_END) != 0) {
            error = o.sound + ": " + std::strerror(errno);
            return false;
        }
        const long size = std::ftell(file_);
        // Skipped bytes past the end leave no frames, and a partial frame at the end is dropped:
        // 1000 bytes, skip 44, 16-bit stereo gives 956 / 4 = 239 frames.
        first_ = uint64_t(size) > o.skipBytes ? o.skipBytes : uint64_t(size);
        frames_ = (uint64_t(size) - first_) / frameBytes();
        return seek(0, error);
    }

    bool seek(uint64_t frame, std::string &error) override {
        // Seeking past the end lands on the end, so the next read returns 0.
        if (frame > frames_) frame = frames_;
        if (std::fseek(file_, long(first_ + frame * frameBytes()), SEEK_SET) != 0) {
            error = name_ + ": " + std::strerror(errno);
            return false;
        }
        next_ = frame;
        return true;
    }

    int64_t read(float *samples, size_t count, std::string &error) override {
        if (count > frames_ - next_) count = size_t(frames_ - next_);
        bytes_.resize(count * frameBytes());
        const size_t got = std::fread(bytes_.data(), frameBytes(), count, file_);
        // A short read without a stream error is the end of the file, not a failure.
        if (got < count && std::ferror(file_)) {
            error = name_ + ": cannot be read";
            return -1;
        }
        const size_t values = got * format_.channels;
        for (size_t i = 0; i < values; i++) {
            // 8-bit samples are unsigned around 128, and 16-bit ones are built low byte first, so
            // the host's byte order does not matter; both scale from -1 to just below 1.
            samples[i] = format_.bits == 8
                             ? (float(bytes_[i]) - 128.0f) / 128.0f
                             : float(int16_t(bytes_[2 * i] | bytes_[2 * i + 1] << 8)) / 32768.0f;
        }
        next_ += got;
        return int64_t(got);
    }

private:
    uint32_t frameBytes() const { return format_.channels * format_.bits / 8; }

    std::FILE *file_ = nullptr;
    uint64_t first_ = 0, next_ = 0;
    std::vector<uint8_t> bytes_;
};

// One audio track of a Tavi file, through the decoder.
class TaviTrackSound : public SoundInput {
public:
    ~TaviTrackSound() override { TaviDecClose(decoder_); }

    bool open(const std::string &name, uint32_t track, std::string &error) {
        name_ = name;
        track_ = track;
        if (!reopen(error)) return false;
        TaviDecInfo info;
        TaviDecGetInfo(decoder_, &info);
        TaviDecTrack facts;
        if (TaviDecGetTrack(decoder_, track, &facts) != 1) {
            // The message numbers the track from one, as /i does, while track is zero-based.
            error = name + ": has no audio track " + std::to_string(track + 1) + " (it has " +
                    std::to_string(info.trackCount) + ")";
            return false;
        }
        format_ = {facts.sampleRate, facts.channels, facts.sourceBits};
        // The length counts 16-bit decoded values, two bytes per channel per frame, whatever
        // sourceBits says.
        frames_ = facts.declaredBytes / (2 * facts.channels);
        return true;
    }

    // The decoder reads a track from its start: going back opens it again.
    bool seek(uint64_t frame, std::string &error) override {
        // Only a backward seek reopens the track; a forward one reads and discards up to 4096
        // frames at a time. Hitting the track's end first is not an error, and the position then
        // stays at the end.
        if (frame < next_ && !reopen(error)) return false;
        std::vector<float> skipped(4096 * format_.channels);
        while (next_ < frame) {
            const uint64_t want = std::min<uint64_t>(frame - next_, 4096);
            const int64_t got = read(skipped.data(), size_t(want), error);
            if (got < 0) return false;
            if (got == 0) break;
        }
        return true;
    }

    int64_t read(float *samples, size_t count, std::string &error) override {
        values_.resize(count * format_.channels);
        size_t done = 0;
        while (done < values_.size()) {
            const int32_t got =
                TaviDecAudio(decoder_, track_, values_.data() + done,
                             uint32_t(std::min<size_t>(values_.size() - done, 1 << 20)));
            if (got < 0) {
                error = name_ + ": " + TaviDecError(decoder_);
                return -1;
            }
            if (got == 0) break;
            done += size_t(got);
        }
        // Values short of a full frame at the end are neither counted nor converted.
        const size_t frames = done / format_.channels;
        for (size_t i = 0; i < frames * format_.channels; i++) samples[i] = values_[i] / 32768.0f;
        next_ += frames;
        return int64_t(frames);
    }

private:
    bool reopen(std::string &error) {
        TaviDecClose(decoder_);
        char message[512] = "";
        // On failure the decoder writes its reason into message, which the error then carries.
        decoder_ = TaviDecOpen(name_.c_str(), 0, message, sizeof message);
        next_ = 0;
        if (!decoder_) error = name_ + ": " + message;
        return decoder_ != nullptr;
    }

    TaviDecoder *decoder_ = nullptr;
    uint32_t track_ = 0;
    uint64_t next_ = 0;
    std::vector<int16_t> values_;
};

// Another input's samples taken at a different rate (/d).
class RetimedSound : public SoundInput {
public:
    RetimedSound(std::unique_ptr<SoundInput> inner, uint32_t rate) : inner_(std::move(inner)) {
        name_ = inner_->name();
        format_ = inner_->format();
        // Only the declared rate changes; samples and frame count pass through, so the converter
        // takes them as recorded at the /d rate.
        format_.sampleRate = rate;
        frames_ = inner_->frames();
    }
    bool seek(uint64_t frame, std::string &error) override { return inner_->seek(frame, error); }
    int64_t read(float *samples, size_t count, std::string &error) override {
        return inner_->read(samples, count, error);
    }

private:
    std::unique_ptr<SoundInput> inner_;
};

}  // namespace

std::unique_ptr<SoundInput> openMixSource(const MixOptions &o, uint64_t &startFrame,
                                          std::string &error) {
    startFrame = 0;
    // Headerless input skips its own bytes and uses /d as its rate, so it returns before
    // startFrame is set and before any RetimedSound wrapping.
    if (o.treatAs != 0) {
        auto sound = std::make_unique<HeaderlessSound>();
        if (!sound->open(o, error)) return nullptr;
        return sound;
    }
    std::unique_ptr<SoundInput> sound;
    if (isTaviFile(o.sound)) {
        auto tavi = std::make_unique<TaviTrackSound>();
        // Both /i1 and no /i mean the first track; /iN opens zero-based track N - 1.
        if (!tavi->open(o.sound, o.inputTrack > 0 ? o.inputTrack - 1 : 0, error)) return nullptr;
        sound = std::move(tavi);
    } else {
        if (o.inputTrack > 1) {
            error = o.sound + ": a sound file has one track (/i" + std::to_string(o.inputTrack) +
                    " applies to Tavi files)";
            return nullptr;
        }
        sound = media::input::openSoundInput(o.sound, error);
        if (!sound) return nullptr;
    }
    const SoundFormat &f = sound->format();
    // Example: /k4410 on 16-bit stereo gives 4410 / 4 = 1102 frames, with the remainder dropped.
    // Retiming leaves frame counts alone, so this still holds after wrapping.
    startFrame = o.skipBytes / (uint64_t(f.channels) * (f.bits / 8));
    if (o.inputRate != 0) sound = std::make_unique<RetimedSound>(std::move(sound), o.inputRate);
    return sound;
}

std::string formatText(const SoundFormat &f) {
    return std::to_string(f.sampleRate) + " Hz " +
           (f.channels == 1   ? std::string("mono")
            : f.channels == 2 ? std::string("stereo")
                              : std::to_string(f.channels) + " channels") +
           " " + std::to_string(f.bits) + "-bit";
}

}  // namespace qel::mixer
