// The sound of the file written: the --audio file, else the sound file
// beside the input (its name with ".wav", see companionSoundName), else
// none; /l-1 turns it off. /r, /b and /c choose the track's rate, depth and
// channels (the source's own unless given; at most 2 channels, and 48000 Hz
// for sources at 65536 Hz or more, which the file's track table cannot hold).
#pragma once

#include <cstdint>
#include <string>

#include "media/input/sound_input.h"
#include "media/input/video_input.h"
#include "options.h"
#include "tavimake.h"

namespace qel::compressor {

class SoundTrack {
public:
    // startSeconds: where the pictures used begin in the input. False with a
    // reason when a named sound cannot be used.
    bool open(const Options &options, double startSeconds, std::string &error);

    bool present() const { return present_; }
    // The track's record for TaviMake (valid while this object lives).
    TaviAudioParams params();
    // The source's own bytes per second (for rates given as a percentage).
    double sourceBytesPerSecond() const { return sourceBytesPerSecond_; }
    // "clip.wav, 44100 Hz stereo 16-bit, as 22050 Hz mono 16-bit".
    const std::string &description() const { return description_; }
    // Set when reading the sound failed during encoding.
    const std::string &error() const { return converter_.error(); }
    bool failed() const { return failed_; }

private:
    static uint32_t QEL_CALL read(void *context, void *userData, void *buffer, uint32_t bytes);

    bool present_ = false;
    bool failed_ = false;
    uint32_t level_ = 0;
    double sourceBytesPerSecond_ = 0;
    std::string description_;
    media::input::SoundConverter converter_;
};

}  // namespace qel::compressor
