/*
 * Turns QELInfo's arguments into options: help switches and --text set flags, the launcher's "/#"
 * window switch is dropped, and every other non-empty argument, including unknown dash switches,
 * is taken as a file name.
 */
#include "info_options.h"

#include <cctype>

namespace qel::info {
namespace {

// Matches "/#" followed only by digits, one to ten of them: "/#1234" matches, "/#" and "/#12a" do
// not, and an eleven-digit number is kept as a file name.
bool isWindowSwitch(const std::string &arg) {
    if (arg.size() < 3 || arg[0] != '/' || arg[1] != '#') return false;
    for (size_t i = 2; i < arg.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(arg[i]))) return false;
    return arg.size() <= 12;
}

}  // namespace

InfoOptions ParseInfoArguments(const std::vector<std::string> &args) {
    InfoOptions o;
    for (const std::string &arg : args) {
        if (arg == "--help" || arg == "-h" || arg == "/?")
            o.help = true;
        else if (arg == "--text")
            o.text = true;
        else if (!isWindowSwitch(arg) && !arg.empty())
            o.names.push_back(arg);
    }
    // No names is an error only when help was not asked for, so "--help" alone succeeds.
    if (!o.help && o.names.empty()) o.error = "no file was given";
    return o;
}

const char *InfoHelpText() {
    return "QELInfo: shows what a Tavi or Zarvel video file holds: the header's fields,\n"
           "the sound tracks, the frame count, duration and key frames, the data rate\n"
           "(average, largest frame, fullest second) and, for Tavi files, whether every\n"
           "frame and sound track decodes.\n"
           "\n"
           "  QELInfo [/#window] name...   a window with the report of each file\n"
           "  QELInfo --text name...       the reports on standard output\n"
           "  QELInfo --help               this text\n"
           "\n"
           "With --text the exit status is 0 when every file was read and decodes, 1 when\n"
           "a file could not be read or has frames or tracks that do not decode.\n";
}

}  // namespace qel::info
