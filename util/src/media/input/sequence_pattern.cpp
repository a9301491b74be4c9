// Reading sequence patterns and naming their members.
#include "media/input/sequence_pattern.h"

namespace qel::media::input {

namespace {

// Decimal digits at text[at...] into value; false when there are none or
// the value passes 32 bits.
bool readNumber(std::string_view text, size_t &at, uint32_t &value) {
    // The sum is kept in 64 bits so that going past 4294967295 is seen before it wraps:
    // "4294967296" fails at its last digit. With no digits at all, at is left unchanged and the
    // result is false.
    const size_t start = at;
    uint64_t v = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        v = v * 10 + uint32_t(text[at] - '0');
        if (v > 0xFFFFFFFFu) return false;
        at++;
    }
    value = uint32_t(v);
    return at > start;
}

}  // namespace

bool isSequencePattern(std::string_view text) {
    // A '?' alone is enough; a pattern without '*' still counts, and its range must come from
    // elsewhere.
    return text.find('?') != std::string_view::npos;
}

std::string SequencePattern::member(uint32_t number) const {
    std::string digitsText = std::to_string(number);
    // Zeros pad up to the digit count but never cut: with 4 digits, 7 gives 0007 and 12345 stays
    // 12345.
    if (digitsText.size() < digits) digitsText.insert(0, digits - digitsText.size(), '0');
    return prefix + digitsText + suffix;
}

bool parseSequencePattern(std::string_view text, SequencePattern &pattern, std::string &error) {
    // The pattern is reset first, so no field of an earlier pattern survives a failure or a text
    // without a range.
    pattern = SequencePattern{};
    const size_t question = text.find('?');
    if (question == std::string_view::npos) {
        error = "'" + std::string(text) + "' is not a sequence pattern (no '?')";
        return false;
    }
    size_t runEnd = question;
    while (runEnd < text.size() && text[runEnd] == '?') runEnd++;
    pattern.prefix = std::string(text.substr(0, question));
    pattern.digits = uint32_t(runEnd - question);
    const size_t star = text.find('*', runEnd);
    pattern.suffix = std::string(text.substr(
        runEnd, star == std::string_view::npos ? std::string_view::npos : star - runEnd));
    if (star == std::string_view::npos) return true;

    const auto malformed = [&] {
        error = "'" + std::string(text) +
                "': malformed sequence range (expected *first-last with plain numbers)";
        return false;
    };
    size_t at = star + 1;
    if (!readNumber(text, at, pattern.first)) return malformed();
    // A lone first number such as *5 names just that member. *5- (no second number) and *5x are
    // malformed.
    pattern.last = pattern.first;
    if (at < text.size()) {
        if (text[at] != '-') return malformed();
        at++;
        if (!readNumber(text, at, pattern.last) || at != text.size()) return malformed();
    }
    pattern.hasRange = true;
    return true;
}

}  // namespace qel::media::input
