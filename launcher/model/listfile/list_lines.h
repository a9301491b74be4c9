// The lines of a list file as the editor handles them: the start, end and
// loop switches of a line, and reading and writing the whole file.
//
// A line is a name or a sequence pattern followed by its switches, which
// the editor writes as a blank, '/', an upper-case letter and the value:
//   intro.tav /S10 /E200 /L2
// The switches are the run of switch words at the end of the line (as the
// tools read them), so a '/' inside a path is never taken for one; letters
// are read in either case.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qel::launcher::listfile {

// The values of /S, /E and /L, in that order ("" when not given).
using LineSwitches = std::array<std::string, 3>;
inline constexpr char kSwitchLetters[3] = {'S', 'E', 'L'};

// The longest value a field takes.
inline constexpr size_t kMaxSwitchValue = 31;
// The longest line the tools read.
size_t MaxLineLength();

LineSwitches SwitchesOf(std::string_view line);
// The line without its switches, trimmed, followed by those of values that
// are not empty.
std::string WithSwitches(std::string_view line, const LineSwitches &values);
// Whether text (trimmed) can stand as a switch's value: empty, or an
// optional '-' and at most kMaxSwitchValue characters of digits.
bool IsSwitchValue(std::string_view text);

enum class ReadResult { Read, NotOpened, LineTooLong };
// The lines of the file at path, without their line endings.
ReadResult ReadListLines(const std::string &path, std::vector<std::string> &lines);

// Writes every line followed by CR LF under a temporary name in the same
// folder and puts it in place of path; false (path untouched) when that
// fails.
bool WriteListLines(const std::string &path, const std::vector<std::string> &lines);

}  // namespace qel::launcher::listfile
