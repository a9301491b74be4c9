// Where the /S, /E and /L switches of a list-file line begin: they are the
// run of blank-separated switch words at the end of the line, so a '/'
// inside a path is never read as a switch. Shared by the list-file reader
// and the launcher's list-file editor.
#pragma once

#include <cstring>
#include <string_view>

#include "switches/text_bytes.h"

namespace qel::media::input {

// A word made only of /S, /E and /L switches (either case) with their
// numbers ("/S10", "/s5/l2", "/E-1").
inline bool isListSwitchWord(std::string_view word) {
    if (word.empty()) return false;
    size_t at = 0;
    while (at < word.size()) {
        if (word[at] != '/' || at + 1 >= word.size()) return false;
        const char letter = word[at + 1];
        if (std::strchr("SsEeLl", letter) == nullptr) return false;
        at += 2;
        if (at < word.size() && word[at] == '-') at++;
        const size_t digits = at;
        while (at < word.size() && word[at] >= '0' && word[at] <= '9') at++;
        if (at == digits) return false;
    }
    return true;
}

// Where the trailing run of switch words begins (line.size() when none).
inline size_t listSwitchTail(std::string_view line) {
    const auto blank = [](char c) { return qel::util::isBlank(static_cast<unsigned char>(c)); };
    size_t tail = line.size();
    size_t end = line.size();
    for (;;) {
        while (end > 0 && blank(line[end - 1])) end--;
        size_t begin = end;
        while (begin > 0 && !blank(line[begin - 1])) begin--;
        if (begin == end || !isListSwitchWord(line.substr(begin, end - begin))) return tail;
        tail = begin;
        end = begin;
    }
}

}  // namespace qel::media::input
