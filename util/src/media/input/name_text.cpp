// Reading sizes and endings of input names.
#include "media/input/name_text.h"

namespace qel::media::input {

// The text splits at the first 'x', so "640x480" gives 640 and 480, while "640x480x2" fails
// because its height text holds an 'x'. Each side takes at most nine digits, so a value stays
// below 10^9 and cannot wrap 32 bits.
bool parseSizeText(std::string_view text, uint32_t &width, uint32_t &height) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    auto number = [](std::string_view digits, uint32_t &value) {
        if (digits.empty() || digits.size() > 9) return false;
        value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + uint32_t(c - '0');
        }
        return true;
    };
    return number(text.substr(0, x), width) && number(text.substr(x + 1), height);
}

bool endsWithNoCase(std::string_view name, std::string_view ending) {
    if (name.size() < ending.size()) return false;
    const std::string_view tail = name.substr(name.size() - ending.size());
    for (size_t i = 0; i < tail.size(); i++) {
        // Only ASCII A to Z are folded; every other byte must match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(tail[i]) != lower(ending[i])) return false;
    }
    return true;
}

}  // namespace qel::media::input
