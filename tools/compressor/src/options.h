// The compressor's command line: "input" "output", then switches as the
// launcher's compressor dialog writes them, the hint argument and the
// launcher's window handle:
//   Tavi "input" "output" /d250000 /m3.0 /l4 /p8 /n8 /g3 ... /@"*hints" /#1234
// The first two arguments that are not options are always the names, so a
// '/' inside a path is never read as a switch. Options: -q (quiet),
// --audio FILE (the sound to use), --threads N (the encoder's threads),
// --help.
#pragma once

#include <cstdint>
#include <string>

namespace qel::compressor {

// A possibly fractional switch value (numerator over denominator).
struct Fraction {
    int64_t num = 0;
    int64_t den = 0;  // 0: not given
    bool given() const { return den != 0; }
    double value() const { return given() ? double(num) / double(den) : 0.0; }
};

struct Options {
    std::string input, output;
    bool help = false;
    bool quiet = false;
    std::string soundFile;  // --audio
    uint32_t threads = 0;   // --threads: 0 every core (or TAVI_THREADS)

    bool overwrite = false;            // /o
    int64_t dataRate = 250000;         // /d: bytes per second, or percent of the original (<= 200)
    Fraction peak{3, 1};               // /m: multiple of the rate (<= 10), or bytes per second
    int32_t audioLevel = 4;            // /l: -1 no audio
    int32_t previewFrames = 8;         // /p
    int32_t contrast = 8;              // /n
    int32_t smoothing = 3;             // /g
    Fraction forcedRate;               // /f: the input's frame rate taken as this
    Fraction adjustedRate;             // /a: frames dropped or repeated to reach this rate
    int32_t sceneChange = 0;           // /j: key frame when the picture changes this much (1-255)
    int32_t keyInterval = -1;          // /k: -1 not given
    int32_t flags = 0;                 // /z: scaling mode + 100 grayscale + 1000 alpha
    int32_t cropX = 0, cropY = 0;      // /x /y
    int32_t cropW = 0, cropH = 0;      // /w /h: 0 to the edge
    int32_t startFrame = 0;            // /s
    int32_t endFrame = -1;             // /e: -1 to the end
    int32_t audioRate = 0;             // /r: 0 the source's
    int32_t audioBits = 0;             // /b: 0 the source's
    int32_t audioChannels = 0;         // /c: 0 the source's (at most 2)
    std::string hintFile;              // /@
    bool hintFileIsTemporary = false;  // the hint name began with '*'
};

// False with a one-line reason for anything that is not understood.
bool parseCommandLine(int argc, const char *const *argv, Options &options, std::string &error);

// The --help text.
const char *helpText();

}  // namespace qel::compressor
