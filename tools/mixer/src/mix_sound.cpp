/*
 * Feeds the encoder library the track's sound. open works out the target format from the source's
 * format and the options, then startPiece builds a converter from the piece's first frame. The
 * library calls read, which fills interleaved 16-bit frames through fill. fill counts frames
 * against the piece length and, with looping, reopens the source through restartPiece when a piece
 * ends. A read failure is kept in failed_ and error_ for runMix to report after the mix.
 */
#include "mix_sound.h"

#include <algorithm>

#include "sound_sources.h"

namespace qel::mixer {

namespace {

constexpr uint32_t kLargestTrackRate = 65535;
constexpr uint32_t kHighRateReplacement = 48000;

uint64_t msToFrames(uint64_t ms, uint32_t rate) {
    return ms * rate / 1000;
}

}  // namespace

bool MixSound::open(const MixOptions &o, std::string &error) {
    options_ = o;
    uint64_t skipFrames = 0;
    auto source = openMixSource(o, skipFrames, error);
    if (!source) return false;
    const media::input::SoundFormat from = source->format();
    target_ = from;
    // Source rates above 65535 become 48000 and more than two channels become two, unless the
    // options set rate, bits or channels themselves.
    if (target_.sampleRate > kLargestTrackRate) target_.sampleRate = kHighRateReplacement;
    target_.channels = std::min(target_.channels, 2u);
    if (o.rate) target_.sampleRate = o.rate;
    if (o.bits) target_.bits = o.bits;
    if (o.channels) target_.channels = o.channels;
    // Measured at the track's rate: /s 1000 to /e 3000 at 22050 Hz gives 44100 frames.
    if (o.endMs != 0) pieceFrames_ = msToFrames(o.endMs - o.startMs, target_.sampleRate);
    description_ = o.sound + ", " + formatText(from);
    if (target_.sampleRate != from.sampleRate || target_.channels != from.channels ||
        target_.bits != from.bits)
        description_ += ", as " + formatText(target_);
    return startPiece(std::move(source), skipFrames, error);
}

bool MixSound::restartPiece(std::string &error) {
    uint64_t skipFrames = 0;
    auto source = openMixSource(options_, skipFrames, error);
    return source && startPiece(std::move(source), skipFrames, error);
}

bool MixSound::startPiece(std::unique_ptr<media::input::SoundInput> source, uint64_t skipFrames,
                          std::string &error) {
    // The start offset is in source frames, because the converter skips before it converts: /s
    // 2000 on a 44100 Hz source adds 88200.
    const uint64_t first = skipFrames + msToFrames(options_.startMs, source->format().sampleRate);
    converter_ = std::make_unique<media::input::SoundConverter>();
    piecePosition_ = 0;
    return converter_->open(std::move(source), target_, first, error);
}

TaviAudioParams MixSound::params(uint32_t trackId) {
    return {trackId, target_.sampleRate, target_.bits, target_.channels, options_.level,
            this,    &MixSound::read};
}

uint32_t MixSound::fill(int16_t *samples, uint32_t frames) {
    uint32_t done = 0;
    bool restarted = false;
    while (done < frames && !failed_) {
        uint64_t want = frames - done;
        // Example: piece 1000 frames, position 900, 256 asked gives want 100. Once those arrive
        // the piece is over, and with looping the other 156 come from a restarted piece.
        if (pieceFrames_ != 0) want = std::min(want, pieceFrames_ - piecePosition_);
        const int64_t got =
            want > 0 ? converter_->read(samples + done * target_.channels, want) : 0;
        if (got < 0) {
            failed_ = true;
            error_ = converter_->error();
            break;
        }
        done += uint32_t(got);
        piecePosition_ += uint64_t(got);
        // restarted stays set only while restarts yield nothing, so an empty piece stops the loop
        // instead of reopening forever.
        if (got > 0) restarted = false;
        if (uint64_t(got) < want || want == 0) {
            // The piece is over: once more from its start when looping, unless
            // a fresh start gave nothing either.
            if (!options_.loop || restarted) break;
            if (!restartPiece(error_)) failed_ = true;
            restarted = true;
        }
    }
    return done;
}

uint32_t QEL_CALL MixSound::read(void *, void *userData, void *buffer, uint32_t bytes) {
    auto &sound = *static_cast<MixSound *>(userData);
    const uint32_t frameBytes = 2 * sound.target_.channels;
    // Whole frames only: 4098 bytes of stereo ask for 1024 frames, so at most 4096 bytes come
    // back, and fewer once the sound runs out.
    return sound.fill(static_cast<int16_t *>(buffer), bytes / frameBytes) * frameBytes;
}

}  // namespace qel::mixer
