// Reading a stored switch string into a dialog and writing it back. A read
// removes the switch it finds, so a dialog reads from a working copy in a
// fixed order; the writer builds the string from an empty one, each switch
// as a blank, '/', a lower-case letter and its value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel::launcher::dialogs {

// The longest switch string the profile keeps.
inline constexpr size_t kMaxSwitchText = 255;

// text without blanks (bytes 1 to 32) at either end.
std::string TrimmedText(std::string_view text);

// The leading whole number of text (blanks, a sign, digits), or fallback when
// it holds none.
int32_t NumberIn(std::string_view text, int32_t fallback);

// A possibly fractional value, as numerator over denominator.
struct Fraction {
    int32_t numerator = 0;
    int32_t denominator = 1;
};

// Letters are named in upper case; the writer writes them in lower case.
class SwitchReader {
public:
    explicit SwitchReader(std::string_view stored);

    // "/x" alone (GetSwitch).
    bool Flag(char letter);
    // "/x" and a whole number, maybe negative (GetSwitchNum).
    int32_t Number(char letter, int32_t fallback);
    // "/x" and a value (GetSwitchStr).
    std::string Text(char letter, std::string_view fallback = {});
    // "/x" and a number that may be fractional (GetSwitchFractional).
    Fraction Fractional(char letter, Fraction fallback);

private:
    std::vector<char> working_;
};

class SwitchWriter {
public:
    // " /x" whatever the value.
    void Always(char letter, std::string_view value = {});
    // " /x" when on.
    void Flag(char letter, bool on);
    // " /x" and the value, when the value is not empty.
    void Text(char letter, std::string_view value);
    // " /x" and the number, when it is not 0.
    void Number(char letter, int32_t value);

    const std::string &Result() const { return text_; }

private:
    std::string text_;
};

}  // namespace qel::launcher::dialogs
