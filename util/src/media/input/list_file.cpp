// Reading list files line by line.
#include "media/input/list_file.h"

#include <cstring>
#include <vector>

#include "media/input/list_switches.h"
#include "media/input/name_text.h"
#include "qelfile.h"
#include "qelutil_switches.h"
#include "switches/text_bytes.h"

namespace qel::media::input {

namespace {

bool isBlank(char c) {
    // The cast to unsigned char keeps bytes above 127 from becoming negative values.
    return qel::util::isBlank(static_cast<unsigned char>(c));
}

std::string trimmed(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) begin++;
    while (end > begin && isBlank(text[end - 1])) end--;
    return std::string(text.substr(begin, end - begin));
}

}  // namespace

ListLine parseListLine(std::string_view line) {
    ListLine result;
    const size_t tail = listSwitchTail(line);
    // GetSwitchNum reads a C string, so the switch tail is copied and NUL-terminated. A switch
    // that is absent gives 0.
    std::vector<char> switches(line.begin() + tail, line.end());
    switches.push_back('\0');
    result.start = GetSwitchNum(switches.data(), 'S', 0);
    result.end = GetSwitchNum(switches.data(), 'E', 0);
    result.loops = GetSwitchNum(switches.data(), 'L', 0);
    result.text = trimmed(line.substr(0, tail));
    // Quotes are removed only when they stand at both ends, and the inside is trimmed again. An
    // empty "" therefore becomes a skipped line, and a quoted "#..." becomes a comment.
    if (result.text.size() >= 2 && result.text.front() == '"' && result.text.back() == '"')
        result.text = trimmed(std::string_view(result.text).substr(1, result.text.size() - 2));
    if (result.text.empty() || result.text[0] == '#')
        result.kind = ListLine::Kind::Skip;
    else if (isSequencePattern(result.text))
        result.kind = ListLine::Kind::Pattern;
    else
        result.kind = ListLine::Kind::Entry;
    return result;
}

bool isListFileName(std::string_view name) {
    return endsWithNoCase(name, ".lst") || endsWithNoCase(name, ".list");
}

ListFileReader::~ListFileReader() {
    close();
}

bool ListFileReader::open(const std::string &name, std::string &error) {
    // Any file already open is closed first; the name is kept for error messages.
    close();
    name_ = name;
    file_ = QELFileOpen(4096, name.c_str(), QELFILE_READ);
    if (!file_) {
        error = "'" + name + "': the list file cannot be opened";
        return false;
    }
    rewind();
    return true;
}

void ListFileReader::close() {
    if (file_) QELFileClose(file_);
    file_ = nullptr;
}

// Clears all pending deliveries, so the next call to next() starts again from the first line.
// nextMember_ needs no reset while inPattern_ is false.
void ListFileReader::rewind() {
    QELFileSetPos(file_, 0);
    lineNumber_ = 0;
    inPattern_ = false;
    repeatsLeft_ = 0;
}

// Returns -1 so that next() can return the result of fail directly.
int ListFileReader::fail(const std::string &reason) {
    error_ = "'" + name_ + "', line " + std::to_string(lineNumber_) + ": " + reason;
    return -1;
}

int ListFileReader::next(ListEntry &entry) {
    if (!file_) {
        error_ = "no list file is open";
        return -1;
    }
    // Two bytes more than the limit: one extra character, which shows a line that is too long,
    // plus the terminator.
    std::vector<char> buffer(kMaxListLine + 2);
    for (;;) {
        // Pending pattern members come first, then pending repeats, and only then a new line, so
        // everything a line gives is delivered before the next line is read. lineNumber_ therefore
        // still names that line.
        if (inPattern_ && nextMember_ <= lastMember_) {
            entry = ListEntry{pattern_.member(uint32_t(nextMember_++)), 0, 0, lineNumber_};
            return 1;
        }
        inPattern_ = false;
        if (repeatsLeft_ > 0) {
            repeatsLeft_--;
            entry = repeat_;
            return 1;
        }
        // At the end of the file, rewinds before answering 0, so a later pass reads the list
        // again.
        if (QELFileAtEnd(file_)) {
            rewind();
            return 0;
        }
        // One character more than a line may hold shows a line that is too long.
        QELFileGetLine(file_, buffer.data(), uint32_t(buffer.size()));
        lineNumber_++;
        if (std::strlen(buffer.data()) > kMaxListLine)
            return fail("the line is longer than " + std::to_string(kMaxListLine) + " characters");
        const ListLine line = parseListLine(buffer.data());
        if (line.kind == ListLine::Kind::Skip) continue;
        if (line.kind == ListLine::Kind::Entry) {
            // The entry is not returned here; the next turn of the loop delivers it through the
            // repeat path.
            repeat_ = ListEntry{line.text, line.start, line.end, lineNumber_};
            // /L 0 or 1 plays the entry once, and /L 3 plays it three times.
            repeatsLeft_ = line.loops >= 2 ? line.loops : 1;
            continue;
        }
        std::string reason;
        if (!parseSequencePattern(line.text, pattern_, reason)) return fail(reason);
        // A pattern without its own range takes it from /S and /E: /S5 /E8 gives members 5 to 8,
        // and /S5 alone gives only member 5.
        if (!pattern_.hasRange) {
            if (line.start < 0 || line.end < 0)
                return fail("a pattern's /S and /E cannot be negative");
            pattern_.first = uint32_t(line.start);
            pattern_.last = line.end == 0 ? pattern_.first : uint32_t(line.end);
        }
        nextMember_ = pattern_.first;
        lastMember_ = pattern_.last;
        // A range whose last number is below its first delivers nothing, and the loop goes on to
        // the next line.
        inPattern_ = pattern_.last >= pattern_.first;
    }
}

}  // namespace qel::media::input
