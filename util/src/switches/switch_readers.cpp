// The switch readers: flag, whole number, text and fraction.
#include <cstdint>
#include <cstring>

#include "qelutil_switches.h"
#include "switches/switch_find.h"
#include "switches/text_bytes.h"

using namespace qel::util;

namespace {

// Where a switch's text value lies in the string.
struct TextValue {
    const char *begin;
    size_t length;
    char *consumedEnd;  // first byte after the value (and its closing quote)
};

TextValue locateTextValue(char *slash) {
    char *value = slash + 2;
    if (*value == '"') {
        char *begin = value + 1;
        char *close = std::strchr(begin, '"');
        char *end = close ? close : begin + std::strlen(begin);
        return {begin, size_t(end - begin), close ? close + 1 : end};
    }
    // The first byte belongs to the value whatever it is (even '/').
    char *end = value + 1;
    while (*end != '\0' && !isBlank(static_cast<unsigned char>(*end)) && *end != '/') ++end;
    return {value, size_t(end - value), end};
}

int32_t readSwitchStr(char *string, char letter, char *destination, size_t size,
                      const char *defaultText) {
    if (!string || !destination) return 0;
    char *slash = findSwitch(string, letter, SwitchForm::Text);
    if (!slash) {
        const char *text = defaultText ? defaultText : "";
        return copyBounded(destination, size, text, std::strlen(text)) ? 0 : -1;
    }
    const TextValue value = locateTextValue(slash);
    if (!copyBounded(destination, size, value.begin, value.length)) return -1;
    eraseBytes(slash, size_t(value.consumedEnd - slash));
    return 1;
}

}  // namespace

extern "C" {

QEL_EXPORT int32_t QEL_CALL GetSwitch(char *string, char letter) {
    if (!string) return 0;
    char *slash = findSwitch(string, letter, SwitchForm::Flag);
    if (!slash) return 0;
    eraseBytes(slash, 2);
    return 1;
}

QEL_EXPORT int32_t QEL_CALL GetSwitchNum(char *string, char letter, int32_t defaultValue) {
    if (!string) return defaultValue;
    char *slash = findSwitch(string, letter, SwitchForm::Number);
    if (!slash) return defaultValue;
    char *p = slash + 2;
    const bool negative = *p == '-';
    if (negative) ++p;
    uint32_t value = 0;  // further digits wrap around
    for (; isDigit(static_cast<unsigned char>(*p)); ++p) value = value * 10u + uint32_t(*p - '0');
    eraseBytes(slash, size_t(p - slash));
    return static_cast<int32_t>(negative ? 0u - value : value);
}

QEL_EXPORT int32_t QEL_CALL GetSwitchStr(char *string, char letter, char *destination,
                                         const char *defaultText) {
    // The value is never longer than the string; the caller sizes the
    // destination for a whole line (and for the default).
    return readSwitchStr(string, letter, destination, SIZE_MAX, defaultText);
}

QEL_EXPORT int32_t QEL_CALL GetSwitchStrN(char *string, char letter, char *destination,
                                          uint32_t destinationSize, const char *defaultText) {
    return readSwitchStr(string, letter, destination, destinationSize, defaultText);
}

QEL_EXPORT void QEL_CALL GetSwitchFractional(char *string, char letter, int32_t *numerator,
                                             int32_t *denominator, int32_t defaultNumerator,
                                             int32_t defaultDenominator) {
    int32_t num = defaultNumerator, den = defaultDenominator;
    if (char *slash = string ? findSwitch(string, letter, SwitchForm::Number) : nullptr) {
        const char *after = atofr(slash + 2, &num, &den);
        eraseBytes(slash, size_t(after - slash));
    }
    if (numerator) *numerator = num;
    if (denominator) *denominator = den;
}

}  // extern "C"
