// The sound of the track a mix writes: the piece /s to /e of the source,
// converted to the track's format, looped with /p; handed to the encoder
// library through its readAudio callback.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "media/input/sound_input.h"
#include "mix_options.h"
#include "tavimake.h"

namespace qel::mixer {

class MixSound {
public:
    // False with a message when the sound cannot be read or converted.
    bool open(const MixOptions &options, std::string &error);

    // The track's record for TaviMix (valid while this object lives).
    TaviAudioParams params(uint32_t trackId);
    // "song.wav, 44100 Hz stereo 16-bit, as 22050 Hz mono 16-bit".
    const std::string &description() const { return description_; }
    // Set when reading the sound failed while mixing.
    bool failed() const { return failed_; }
    const std::string &error() const { return error_; }

private:
    static uint32_t QEL_CALL read(void *context, void *userData, void *buffer, uint32_t bytes);
    // The converter over source from the start of the piece (skipFrames:
    // what the skipped bytes stand for), or over a fresh source.
    bool startPiece(std::unique_ptr<media::input::SoundInput> source, uint64_t skipFrames,
                    std::string &error);
    bool restartPiece(std::string &error);
    // Up to frames sample frames of the track's format; fewer at the end.
    uint32_t fill(int16_t *samples, uint32_t frames);

    MixOptions options_;
    media::input::SoundFormat target_;
    std::unique_ptr<media::input::SoundConverter> converter_;
    uint64_t pieceFrames_ = 0;  // track frames from /s to /e; 0: to the source's end
    uint64_t piecePosition_ = 0;
    bool failed_ = false;
    std::string error_, description_;
};

}  // namespace qel::mixer
