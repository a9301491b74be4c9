// The fixed texts the session sends to the host's callback (kind 2).
#pragma once

#include <string>

namespace tavi {

// Both TaviMake and TaviMix send this when the temporary output file cannot be created.
inline constexpr char kCreateFailedText[] =
    "Couldn't create temporary file.\n\nSome possible reasons for this error include:\n"
    "  1) compressing to a read-only drive (like a CD-ROM),\n"
    "  2) compressing to a drive that is full (out of disk space), or\n"
    "  3) compressing multiple files to the same Tavi output filename.";
inline constexpr char kOutOfMemoryText[] = "Out of memory!";
// Sent when the finished file could not take the output's name; it tells the host that the file
// kept its temporary name.
inline std::string cannotOverwriteText(const char *outputName, const char *tempName) {
    return std::string("Tavi couldn't overwrite, '") + outputName +
           "', so the new Tavi file is called: '" + tempName + "'.";
}
inline constexpr char kCannotRenameText[] = "Tavi couldn't rename the temporary file.";

}  // namespace tavi
