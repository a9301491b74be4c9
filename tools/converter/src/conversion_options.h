// What TaviConv is asked to do: the two names and the switches of its
// command line, "TaviConv input output switches", as the launcher's
// converter dialog writes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace taviconv {

enum class OutputKind { Png, Wav };

struct ConversionOptions {
    std::string input, output;
    OutputKind kind = OutputKind::Png;
    bool overwrite = false;  // /o
    bool pictures = true;    // off with /v, or for a WAV output
    bool sound = true;       // off with /n-1
    uint32_t track = 0;      // /n: 1 and up one track; 0 all tracks
    // Frames /s to /e (inclusive, counting from 0); -1 the first or last.
    int64_t firstFrame = -1, lastFrame = -1;
    // Crop /x /y /w /h of the decoded picture; 0 width or height: to the edge.
    uint32_t cropX = 0, cropY = 0, cropWidth = 0, cropHeight = 0;
    // Sound from /j to /k milliseconds; -1 unset (the frame range decides).
    int64_t soundStartMs = -1, soundEndMs = -1;
    uint32_t bits = 16;              // /b8 or /b16
    uint32_t channels = 0;           // /c1, /c2; 0 as the track has them
    uint32_t rate = 0;               // /r: a new sample rate; 0 keeps the track's
    int32_t owner = 0;               // /#: the launcher's window
    std::vector<std::string> notes;  // switches taken but without effect here
};

// Reads argv[1] (input) and argv[2] (output), which are names whatever they
// start with, then the switches after them. False with a message when a
// name is missing, a switch is unknown, not supported for these outputs or
// out of range, or there is nothing to convert.
bool readConversionOptions(int argc, const char *const *argv, ConversionOptions &options,
                           std::string &error);

// The text of --help.
const char *usageText();

}  // namespace taviconv
