// The program's command line: the file to analyse in the window, or one of
// the switches for use without a window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qel::analysis {

struct ProgramOptions {
    enum class Mode { Window, Csv, ExportPng, Help };
    Mode mode = Mode::Window;
    std::string file;  // the video file ("" when none was given)
    std::string png;   // the picture to write (ExportPng)
    bool perFrame = false;
    int width = 800;
    int height = 500;
    std::string error;  // why the command line is wrong; "" when it is right
};

// Largest picture side --width and --height accept.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr int kMinPictureSide = 64;

// args: the arguments after the program's name. In the window the first
// argument is the file and further arguments are ignored; "--" ends the
// switches so that a file name may start with "--".
ProgramOptions ParseCommandLine(const std::vector<std::string> &args);

std::string_view UsageText();

}  // namespace qel::analysis
