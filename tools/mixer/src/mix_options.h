// What TaviMix is asked to do: "TaviMix video sound output switches", the
// switches as the launcher's mixer dialog writes them.
#pragma once

#include <cstdint>
#include <string>

namespace qel::mixer {

struct MixOptions {
    std::string video, sound, output;
    bool help = false;
    bool overwrite = false;  // /o
    bool loop = false;       // /p: the sound starts again when it ends
    uint32_t level = 4;      // /l: 0 least noise to 99
    int64_t trackId = -1;    // /t: the track to replace (its identifier); -1 a new track
    uint32_t forceRateNum = 0, forceRateDen = 0;  // /f: new frame rate; 0 keeps the file's
    int32_t start = 0;  // /n: frame (from 1) where the sound starts; negative: milliseconds
    uint32_t rate = 0, bits = 0, channels = 0;  // /r /b /c: track format; 0 the sound's
    uint32_t inputRate = 0;                     // /d: the sound's samples taken at this rate
    uint32_t startMs = 0, endMs = 0;            // /s /e: piece of the sound; end 0 its end
    uint32_t inputTrack = 0;                    // /i: track of a Tavi sound file; 0 the first
    uint64_t skipBytes = 0;                     // /k: bytes of the sound skipped
    uint32_t treatAs = 0;  // /y: 1 to 4 headerless 8-bit mono, 8-bit stereo, 16-bit mono,
                           // 16-bit stereo
    int32_t owner = 0;     // /#: the launcher's window
};

// Reads argv[1] to argv[3] (video, sound, output: names whatever they start
// with), then the switches. "--help" alone asks for the usage text. False
// with a message when a name is missing or a switch is unknown or out of
// range.
bool readMixOptions(int argc, const char *const *argv, MixOptions &options, std::string &error);

// The text of --help.
const char *usageText();

}  // namespace qel::mixer
