// List files: a text naming a series of inputs, one per line, each a file
// name or a sequence pattern, optionally followed by switches:
//   /S start and /E end of the entry (0: not given), /L times to play it.
//
// Reading rules:
// - the /S, /E and /L numbers are taken from the end of the line (the run of
//   blank-separated switch words there, so a '/' inside a path is never read
//   as a switch) and removed; the rest is trimmed, and a name in double
//   quotes loses its quotes;
// - a line that then begins with '#' is a comment, an empty line is skipped;
// - a line holding a '?' is a sequence pattern whose members are delivered one
//   after another as whole files (start and end 0); a pattern without '*'
//   takes its first number from /S and its last from /E (without /E, or with
//   /E 0, the first number alone);
// - any other line is one entry with its /S and /E, delivered /L times when
//   /L is 2 or more;
// - after the last line the list ends and the reader goes back to the first
//   line, so that a later pass starts again.
// Lines may hold a full path and its switches (kMaxLine characters); a longer
// line is refused rather than cut.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "media/input/sequence_pattern.h"
#include "qelapi.h"

typedef struct QELFileHandle QELFileHandle;

namespace qel::media::input {

inline constexpr uint32_t kMaxListLine = QEL_PATH_MAX + 127;

// What one line says.
struct ListLine {
    enum class Kind { Skip, Pattern, Entry };
    Kind kind = Kind::Skip;
    std::string text;  // the name or pattern
    int32_t start = 0, end = 0, loops = 0;
};

ListLine parseListLine(std::string_view line);

// One input delivered by the reader.
struct ListEntry {
    std::string name;  // as the line gives it (for patterns: the member's name)
    int32_t start = 0;
    int32_t end = 0;
    uint32_t line = 0;  // where it stands in the list, from 1
};

// ".lst" or ".list", any case.
bool isListFileName(std::string_view name);

class ListFileReader {
public:
    ListFileReader() = default;
    ~ListFileReader();
    ListFileReader(const ListFileReader &) = delete;
    ListFileReader &operator=(const ListFileReader &) = delete;

    bool open(const std::string &name, std::string &error);
    void close();

    // 1: entry filled; 0: the list has ended (the reader is back at its first
    // line); -1: a line could not be read (see error()).
    int next(ListEntry &entry);
    const std::string &error() const { return error_; }

private:
    int fail(const std::string &reason);
    void rewind();

    QELFileHandle *file_ = nullptr;
    std::string name_;
    std::string error_;
    uint32_t lineNumber_ = 0;
    // The line being delivered: a pattern's next member, or an entry's repeats.
    SequencePattern pattern_;
    uint64_t nextMember_ = 0, lastMember_ = 0;
    bool inPattern_ = false;
    ListEntry repeat_;
    int32_t repeatsLeft_ = 0;
};

}  // namespace qel::media::input
