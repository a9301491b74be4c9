/*
 * Turns names into absolute paths by text alone: currentDirectory asks getcwd with a growing
 * buffer, fullPath puts that directory before relative names and rebuilds the result from its
 * pieces, and withoutTrailingSeparator strips the slashes fullPath may leave at the end.
 */
#include "switches/full_path.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace qel::util {

std::string currentDirectory() {
    std::string buffer(256, '\0');
    for (;;) {
        if (getcwd(buffer.data(), buffer.size())) return buffer.c_str();
        // Only a too-small buffer is retried, doubling from 256 bytes until past 1 MiB; any other
        // failure gives an empty string.
        if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string fullPath(std::string_view name) {
    if (name.empty()) return {};
    std::string joined;
    if (name.front() != '/') {
        joined = currentDirectory();
        if (joined.empty()) return {};
        joined += '/';
    }
    joined += name;

    std::vector<std::string_view> parts;
    std::string_view rest(joined);
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // ".." at the root is dropped, so "/../a" gives "/a".
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string full;
    for (const std::string_view part : parts) {
        full += '/';
        full += part;
    }
    if (full.empty() || name.back() == '/') full += '/';
    return full;
}

std::string withoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace qel::util
