/*
 * Implements the reader and writer of switch strings on top of the qelutil switch routines, plus
 * two text helpers. SwitchReader works on its own NUL-terminated copy, which the routines change
 * as they read. SwitchWriter only appends to a string that starts empty.
 */
#include "switch_text.h"

#include <cstdlib>
#include <cstring>

#include "qelutil_switches.h"

namespace qel::launcher::dialogs {

std::string TrimmedText(std::string_view text) {
    std::string trimmed(text);
    Trim(trimmed.data());
    // Trim edits the buffer in place. Resizing to strlen cuts the string at the terminator Trim
    // leaves, so size() matches the trimmed text.
    trimmed.resize(std::strlen(trimmed.c_str()));
    return trimmed;
}

int32_t NumberIn(std::string_view text, int32_t fallback) {
    const std::string trimmed = TrimmedText(text);
    const char *start = trimmed.c_str();
    char *end = nullptr;
    // strtoll skips leading blanks and takes a sign. "  42abc" gives 42, "abc" leaves end at start
    // and gives fallback, and "9999999999" is clamped to INT32_MAX.
    const long long value = std::strtoll(start, &end, 10);
    if (end == start) return fallback;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

SwitchReader::SwitchReader(std::string_view stored) : working_(stored.begin(), stored.end()) {
    // The routines need a terminated, writable string.
    working_.push_back('\0');
}

bool SwitchReader::Flag(char letter) {
    return GetSwitch(working_.data(), letter) != 0;
}

int32_t SwitchReader::Number(char letter, int32_t fallback) {
    return GetSwitchNum(working_.data(), letter, fallback);
}

std::string SwitchReader::Text(char letter, std::string_view fallback) {
    // A value is never longer than the string it comes from.
    std::vector<char> value(working_.size());
    if (GetSwitchStrN(working_.data(), letter, value.data(), uint32_t(value.size()), nullptr) == 1)
        return value.data();
    return std::string(fallback);
}

Fraction SwitchReader::Fractional(char letter, Fraction fallback) {
    Fraction value;
    GetSwitchFractional(working_.data(), letter, &value.numerator, &value.denominator,
                        fallback.numerator, fallback.denominator);
    return value;
}

void SwitchWriter::Always(char letter, std::string_view value) {
    text_ += " /";
    // Upper-case letters become lower case: Always('B', "8") appends " /b8".
    text_ += letter >= 'A' && letter <= 'Z' ? char(letter - 'A' + 'a') : letter;
    text_ += value;
}

void SwitchWriter::Flag(char letter, bool on) {
    if (on) Always(letter);
}

void SwitchWriter::Text(char letter, std::string_view value) {
    if (!value.empty()) Always(letter, value);
}

void SwitchWriter::Number(char letter, int32_t value) {
    if (value != 0) Always(letter, std::to_string(value));
}

}  // namespace qel::launcher::dialogs
