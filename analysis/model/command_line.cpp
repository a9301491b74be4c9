/*
 * Turns the argument list into ProgramOptions in one pass. Plain words are collected as files,
 * each switch sets a mode or a picture setting, and --help ends the scan at once. The rules on
 * combinations are checked after the scan. The first failure returns options holding only the
 * error, through Failed, with every other field at its default.
 */
#include "command_line.h"

#include <charconv>

namespace qel::analysis {

namespace {

bool ParseSide(const std::string &text, int &side) {
    int value = 0;
    const char *end = text.data() + text.size();
    // from_chars must consume the whole text, so "12x", a leading "+" or spaces are rejected. On
    // any failure, side keeps its default.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < kMinPictureSide || value > kMaxPictureSide)
        return false;
    side = value;
    return true;
}

ProgramOptions Failed(std::string error) {
    ProgramOptions options;
    options.error = std::move(error);
    return options;
}

}  // namespace

ProgramOptions ParseCommandLine(const std::vector<std::string> &args) {
    ProgramOptions options;
    std::vector<std::string> files;
    bool pictureSwitches = false;
    bool switchesEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // An argument shorter than three characters, or one not starting with "--", is a file. So
        // a single-dash "-x" is a file, and a bare "--" reaches this branch, where it ends the
        // switches the first time it appears; any later "--" is a file.
        if (switchesEnded || arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            if (arg == "--" && !switchesEnded) {
                switchesEnded = true;
                continue;
            }
            files.push_back(arg);
            continue;
        }
        const bool takesValue = arg == "--export-png" || arg == "--width" || arg == "--height";
        // Checking this before dispatch ensures that args[++i] below always stays inside the list.
        if (takesValue && i + 1 == args.size()) return Failed(arg + " needs a value");
        // Returns at once, so switches after --help are never checked, while an error found before
        // it has already been returned.
        if (arg == "--help") {
            options.mode = ProgramOptions::Mode::Help;
            return options;
        } else if (arg == "--csv" || arg == "--export-png") {
            // A second --csv or --export-png fails here as well, since the mode is no longer
            // Window.
            if (options.mode != ProgramOptions::Mode::Window)
                return Failed("--csv and --export-png can't be used together");
            options.mode =
                arg == "--csv" ? ProgramOptions::Mode::Csv : ProgramOptions::Mode::ExportPng;
            // The next argument becomes the picture's name even if it starts with "--".
            if (takesValue) options.png = args[++i];
        } else if (arg == "--per-frame") {
            options.perFrame = pictureSwitches = true;
        } else if (arg == "--width" || arg == "--height") {
            pictureSwitches = true;
            if (!ParseSide(args[++i], arg == "--width" ? options.width : options.height))
                return Failed(arg + " must be a whole number from " +
                              std::to_string(kMinPictureSide) + " to " +
                              std::to_string(kMaxPictureSide) + ", not \"" + args[i] + "\"");
        } else {
            return Failed("unknown switch " + arg);
        }
    }
    // Picture switches may come before or after --export-png, because they are checked only once
    // the scan has finished.
    if (pictureSwitches && options.mode != ProgramOptions::Mode::ExportPng)
        return Failed("--per-frame, --width and --height go with --export-png");
    if (options.mode == ProgramOptions::Mode::Window) {
        // The window uses the first file and ignores any others; with no file, file stays empty.
        if (!files.empty()) options.file = files.front();
        return options;
    }
    if (files.size() != 1)
        return Failed(files.empty() ? "no video file given" : "more than one video file given");
    options.file = files.front();
    // This catches an empty argument given as the picture's name.
    if (options.mode == ProgramOptions::Mode::ExportPng && options.png.empty())
        return Failed("--export-png needs the picture's name");
    return options;
}

std::string_view UsageText() {
    return "Usage: QELAna [FILE]\n"
           "       QELAna --csv FILE\n"
           "       QELAna --export-png PICTURE.png [--per-frame] [--width W] [--height H] FILE\n"
           "\n"
           "Shows the data rate of a Tavi or Zarvel video, frame by frame, against the\n"
           "rates of 1x, 2x and 4x CD-ROM and DVD drives. A FILE without an extension\n"
           "gets \".tav\".\n"
           "\n"
           "  --csv          write the frame values (as Copy Values copies them) to stdout\n"
           "  --export-png   write the chart, as the window draws it, to PICTURE.png\n"
           "  --per-frame    chart bytes per frame instead of bytes per second\n"
           "  --width W      picture width in pixels (default 800; W div 35 frames show)\n"
           "  --height H     picture height in pixels (default 500)\n"
           "  --help         show this text\n"
           "  --             end of switches (for a FILE that starts with \"--\")\n";
}

}  // namespace qel::analysis
