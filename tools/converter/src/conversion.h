// The conversion itself: a Tavi file's frames to numbered PNG files and its
// tracks to WAV files, as the options say.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "conversion_options.h"

namespace taviconv {

struct ConversionReport {
    uint32_t pictures = 0;
    std::vector<std::string> soundFiles;
    std::vector<std::string> notes;
};

// Receives a line of progress; returns false to stop the conversion.
using Progress = std::function<bool(const std::string &line)>;

// Runs the conversion. Outputs that exist are replaced only with /o or when
// the user agrees (asked once, for the first of them). False with a message
// on failure or when stopped; the outputs finished before stay.
bool convert(const ConversionOptions &options, const Progress &progress, ConversionReport &report,
             std::string &error);

}  // namespace taviconv
