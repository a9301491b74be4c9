/*
 * Splits a path at its last '/', '\' or ':', and gives bare names the default extension.
 */
#include "video_path.h"

namespace qel::analysis {

namespace {
constexpr std::string_view kSeparators = "/\\:";
}

std::string_view FileNameOf(std::string_view path) {
    const size_t separator = path.find_last_of(kSeparators);
    // A path that ends in a separator gives an empty name, so "dir/" becomes "dir/.tav".
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string CompleteVideoPath(std::string_view name) {
    std::string path(name);
    if (FileNameOf(name).find('.') == std::string_view::npos) path += ".tav";
    return path;
}

}  // namespace qel::analysis
