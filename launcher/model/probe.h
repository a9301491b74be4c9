// Telling the two video formats apart by a file's first four bytes.
#pragma once

#include <string>
#include <string_view>

namespace qel::launcher {

enum class ProbeResult {
    NotVideo = 0,       // neither format, or not a readable file of four bytes or more
    TaviVideo = 1,      // "TAVf", "TAVg", "TAVh" or "TAVi"
    ZarvelVideo = 2,    // "ZRV2" or "ZRV4"
    OldTaviVideo = 16,  // "TAV" and another letter; the user has been told
};

inline constexpr std::string_view kOldTaviMessage =
    "This Tavi file uses an old or beta Tavi file format - please re-Tavi the original video "
    "file.";

// Classifies the first name of text (as NextName returns it; a relative name
// is taken from currentFolder). An outdated Tavi file is reported in an
// error box before OldTaviVideo is returned.
ProbeResult ProbeVideo(std::string_view text, std::string_view currentFolder);

// The classification of a file's first four bytes (fewer: NotVideo), without
// any message.
ProbeResult ClassifyHeader(std::string_view firstBytes);

// Whether path names a regular file that can be opened for reading.
bool FileExists(const std::string &path);

}  // namespace qel::launcher
