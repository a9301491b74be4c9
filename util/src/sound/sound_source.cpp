/*
 * Delivers a chosen stretch of a sound file as output bytes. open turns the parameters into an
 * InputFormat, opens the SoundInput, converts start and end milliseconds to input frames, picks
 * the output rate, bits and channels, and creates a RateConverter when the rates differ. read
 * fills the caller's bytes chunk by chunk, either calling pull directly or through the converter,
 * which calls pull for its input. pull reads file frames and mixes their channels, and
 * storeSamples writes the bytes. open ends with reset, so reading starts at the start frame.
 */
#include "sound/sound_source.h"

#include <algorithm>
#include <cstring>

#include "sound/sample_conversion.h"

namespace qel::sound {

namespace {

// Bounds each read and each pass of read's loop, and sizes both scratch buffers.
constexpr size_t kChunkFrames = 4096;

uint64_t framesOfMilliseconds(uint64_t ms, uint32_t rate) {
    // Truncates, so 1500 ms at 22050 Hz gives 33075 frames. A 32-bit ms times a 32-bit rate always
    // fits 64 bits.
    return ms * rate / 1000;
}

}  // namespace

bool SoundSource::open(const std::string &name, const SoundParameters &p, std::string &error) {
    InputFormat format;
    format.skipBytes = p.skipBytes;
    // Non-sound data is read as one 8-bit mono sample per byte, so 8000 bits per second become
    // 1000 frames a second.
    if (p.dataBitsPerSecond != 0) {
        format.headerless = 1;  // the bytes as 8-bit mono samples
        format.headerlessRate = p.dataBitsPerSecond / 8;
    } else if (p.headerless != 0) {
        format.headerless = p.headerless;
        format.headerlessRate = p.inputRate != 0 ? p.inputRate : kHeaderlessDefaultRate;
    }
    if (!input_.open(name, format, error)) return false;

    // A set /d overrides a file's own rate, so start, end and resampling are measured at it. For
    // data, and when /d is 0, the rate the input reports is used.
    const uint32_t inputRate =
        p.dataBitsPerSecond != 0 || p.inputRate == 0 ? input_.rate() : p.inputRate;
    startFrame_ = framesOfMilliseconds(p.startMs, inputRate);
    // A start exactly at the end is allowed and gives an empty piece.
    if (startFrame_ > input_.frames()) {
        error = "Error: the start (/s" + std::to_string(p.startMs) + ") lies beyond the end of " +
                name + ".";
        return false;
    }
    uint64_t endFrame = input_.frames();
    if (p.endMs != 0) endFrame = std::min(endFrame, framesOfMilliseconds(p.endMs, inputRate));
    // An end clamped to the file can fall at or before the start; the piece is then empty.
    pieceFrames_ = endFrame > startFrame_ ? endFrame - startFrame_ : 0;

    bits_ = p.outputBits != 0 ? p.outputBits : input_.bits();
    // Without /c the output keeps the input's channel count, capped at two.
    channels_ = p.outputChannels != 0 ? p.outputChannels : std::min(input_.channels(), 2u);
    rate_ = p.outputRate != 0 ? p.outputRate : inputRate;
    frames_ = pieceFrames_;
    if (rate_ != inputRate) {
        converter_ = std::make_unique<RateConverter>();
        if (!converter_->open(channels_, inputRate, rate_, error)) return false;
        // For example, 44100 input frames at 44100 Hz resampled to 22050 Hz give 22050 output
        // frames.
        frames_ = pieceFrames_ * rate_ / inputRate;
    }
    // A length in bytes must fit 32 bits.
    frames_ = std::min<uint64_t>(frames_, UINT32_MAX / frameBytes());
    // fileValues_ holds one chunk with all of the file's channels. values_ holds one chunk of
    // output frames at no more than two channels.
    fileValues_.resize(kChunkFrames * input_.channels());
    values_.resize(kChunkFrames * 2);
    reset();
    return true;
}

void SoundSource::reset() {
    input_.seek(startFrame_);
    if (converter_) converter_->reset();
    pulledFrames_ = 0;
    delivered_ = 0;
}

size_t SoundSource::pull(int16_t *values, size_t frames) {
    // Never reads past the piece or more than one chunk. Once pulledFrames_ reaches pieceFrames_
    // it returns 0, which read treats as the file giving out.
    const size_t wanted = static_cast<size_t>(
        std::min<uint64_t>({frames, kChunkFrames, pieceFrames_ - pulledFrames_}));
    const size_t got = input_.read(fileValues_.data(), wanted);
    pulledFrames_ += got;
    convertChannels(fileValues_.data(), input_.channels(), values, channels_, got);
    return got;
}

uint32_t SoundSource::read(uint8_t *out, uint32_t bytes) {
    // Counts whole frames only: 10 bytes of 16-bit stereo give 2 frames. The count never goes past
    // frames_.
    const uint64_t wanted = std::min<uint64_t>(bytes / frameBytes(), frames_ - delivered_);
    uint64_t done = 0;
    while (done < wanted) {
        const size_t chunk = static_cast<size_t>(std::min<uint64_t>(wanted - done, kChunkFrames));
        const size_t got =
            converter_ ? converter_->produce(values_.data(), chunk,
                                             [this](int16_t *v, size_t n) { return pull(v, n); })
                       : pull(values_.data(), chunk);
        if (got == 0) {
            // The file gave out before its length: silence for the rest.
            std::memset(out + done * frameBytes(), silenceByte(bits_),
                        static_cast<size_t>((wanted - done) * frameBytes()));
            done = wanted;
            break;
        }
        storeSamples(values_.data(), got * channels_, bits_, out + done * frameBytes());
        done += got;
    }
    // delivered_ drives position() and atEnd(), and reset sets it back to zero.
    delivered_ += done;
    return static_cast<uint32_t>(done * frameBytes());
}

}  // namespace qel::sound
