// Choosing, opening and feeding the sound track.
#include "sound_track.h"

#include <sys/stat.h>

#include <cmath>

namespace qel::compressor {

namespace {

// Source rates above this are lowered to kHighRateReplacement. An explicit /r is applied
// afterwards and overrides it.
constexpr uint32_t kLargestTrackRate = 65535;
constexpr uint32_t kHighRateReplacement = 48000;

std::string formatText(const media::input::SoundFormat &f) {
    return std::to_string(f.sampleRate) + " Hz " +
           (f.channels == 1   ? std::string("mono")
            : f.channels == 2 ? std::string("stereo")
                              : std::to_string(f.channels) + " channels") +
           " " + std::to_string(f.bits) + "-bit";
}

// Only a regular file counts, so a folder with that name is treated as no sound.
bool exists(const std::string &name) {
    struct stat info;
    return ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool SoundTrack::open(const Options &o, double startSeconds, std::string &error) {
    // A negative level means no track. That is not an error, so the result is true and present_
    // stays false.
    if (o.audioLevel < 0) return true;
    std::string name = o.soundFile;
    if (name.empty()) {
        name = media::input::companionSoundName(o.input);
        // When companionSoundName gives back the input's own name, the name is opened without the
        // existence check, so a failure there is reported as an error.
        if (name != o.input && !exists(name)) return true;  // no sound beside the input
    }
    auto source = media::input::openSoundInput(name, error);
    if (!source) return false;
    const media::input::SoundFormat from = source->format();
    media::input::SoundFormat to = from;
    if (to.sampleRate > kLargestTrackRate) to.sampleRate = kHighRateReplacement;
    if (to.channels > 2) to.channels = 2;
    if (o.audioRate > 0) to.sampleRate = uint32_t(o.audioRate);
    if (o.audioBits > 0) to.bits = uint32_t(o.audioBits);
    if (o.audioChannels > 0) to.channels = uint32_t(o.audioChannels);
    // For example, 44100 Hz stereo 16-bit gives 44100 * 2 * 2 = 176400 bytes per second. The byte
    // count comes from integer division of bits by 8.
    sourceBytesPerSecond_ = double(from.sampleRate) * from.channels * (from.bits / 8);
    // The offset is in the source's own sample frames: 2.5 s at 44100 Hz is frame 110250. This
    // lines the sound up with the first picture used.
    const auto startFrame = uint64_t(std::llround(startSeconds * from.sampleRate));
    description_ = name + ", " + formatText(from);
    if (to.sampleRate != from.sampleRate || to.channels != from.channels || to.bits != from.bits)
        description_ += ", as " + formatText(to);
    // level_ and present_ are set only after the converter opens, so a failure leaves the object
    // without a track.
    if (!converter_.open(std::move(source), to, startFrame, error)) return false;
    level_ = uint32_t(o.audioLevel);
    present_ = true;
    return true;
}

TaviAudioParams SoundTrack::params() {
    const media::input::SoundFormat &f = converter_.target();
    // Passing this as the user data lets the static read callback find the object.
    return TaviAudioParams{0, f.sampleRate, f.bits, f.channels, level_, this, &SoundTrack::read};
}

uint32_t QEL_CALL SoundTrack::read(void *, void *userData, void *buffer, uint32_t bytes) {
    auto *track = static_cast<SoundTrack *>(userData);
    if (track->failed_) return 0;
    // Counts 2 bytes per channel for each sample frame, so stereo takes 4 bytes. The requested
    // byte count is rounded down to whole frames.
    const uint32_t frameBytes = 2 * track->converter_.target().channels;
    const int64_t got = track->converter_.read(static_cast<int16_t *>(buffer), bytes / frameBytes);
    // After a failed read, every later call returns 0, which ends the track. The reason stays in
    // the converter's error().
    if (got < 0) {
        track->failed_ = true;
        return 0;
    }
    return uint32_t(got) * frameBytes;
}

}  // namespace qel::compressor
