// The texts TaviMix sends to the host's callback (kind 2). The overwrite
// and out-of-memory texts are the session's (session/session_texts.h).
#pragma once

#include <string>

namespace tavi::mix {

inline constexpr char kOpenInputFailedText[] = "Couldn't open input Tavi file.";
inline constexpr char kNotTaviText[] = "Input file isn't a Tavi file.";
inline constexpr char kCreateFailedText[] =
    "Couldn't create temporary file.\n\nSome possible reasons for this error include:\n"
    "  1) mixing to a read-only drive (like a CD-ROM),\n"
    "  2) mixing to a drive that is full (out of disk space), or\n"
    "  3) mixing multiple files to the same Tavi output filename.";
inline constexpr char kReadFailedText[] = "Couldn't read the input Tavi file.";
inline constexpr char kWriteFailedText[] =
    "Couldn't write the new Tavi file (is the drive full?); the input is unchanged.";
inline constexpr char kTempIsInputText[] =
    "The temporary file of this output name is the input Tavi file: choose another output name.";

// "Input Tavi file is damaged: <what>."
inline std::string damagedInputText(const std::string &what) {
    return "Input Tavi file is damaged: " + what + ".";
}

}  // namespace tavi::mix
