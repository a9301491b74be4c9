// Full paths on this platform, worked out lexically like the path helpers
// expect: no links are followed and the file need not exist.
#pragma once

#include <string>
#include <string_view>

namespace qel::util {

// The current directory; empty when it can't be found.
std::string currentDirectory();

// name relative to the current directory (unless it starts with '/'), with
// "." and ".." resolved and repeated separators merged; a trailing '/'
// stays. An empty name gives an empty string.
std::string fullPath(std::string_view name);

// A full path without its trailing separators, "/" for the root.
std::string withoutTrailingSeparator(std::string path);

}  // namespace qel::util
