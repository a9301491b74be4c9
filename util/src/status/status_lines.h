// The two text lines of the status window hold 95 bytes each.
#pragma once

#include <string>
#include <string_view>

namespace qel::util {

inline constexpr size_t kStatusLineBytes = 95;

// text cut to at most limit bytes, never inside a UTF-8 sequence.
std::string fitLine(std::string_view text, size_t limit = kStatusLineBytes);

}  // namespace qel::util
