// Sequence patterns: a numbered series of files named by one text such as
// "img????.png*1-20" (img0001.png to img0020.png).
//
// The prefix is the text before the first '?', the digit count is the length
// of that run of '?', the suffix is the text after the run up to a '*'. The
// first number follows the '*' and the last number the '-'; a pattern with
// '*' but no '-' names the first number alone. A member's name is prefix,
// the number in decimal with leading zeros to at least the digit count, and
// suffix, for every number from the first to the last in rising order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qel::media::input {

struct SequencePattern {
    std::string prefix;
    uint32_t digits = 0;
    std::string suffix;
    bool hasRange = false;  // the text held "*first[-last]"
    uint32_t first = 0;
    uint32_t last = 0;

    // Members, 0 when last < first.
    uint64_t count() const { return last < first ? 0 : uint64_t(last) - first + 1; }
    std::string member(uint32_t number) const;
};

// True when the text is a pattern at all: it holds a '?'.
bool isSequencePattern(std::string_view text);

// Reads a pattern. The numbers are plain decimal (at most 4294967295); the
// last one, when given, ends the text. Without '*' the range is left for the
// caller (a list file's /S and /E). False with a reason when the text after
// the '*' is not "first" or "first-last".
bool parseSequencePattern(std::string_view text, SequencePattern &pattern, std::string &error);

}  // namespace qel::media::input
