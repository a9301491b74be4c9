// The analysed file's name as the window uses it.
#pragma once

#include <string>
#include <string_view>

namespace qel::analysis {

// A name without an extension gets ".tav" ("clip" -> "clip.tav"); a name with
// any extension, even a bare dot, is used unaltered. '/', '\' and ':' end a
// folder name, so a dot in a folder name is no extension.
std::string CompleteVideoPath(std::string_view name);

// The name without its folder.
std::string_view FileNameOf(std::string_view path);

}  // namespace qel::analysis
