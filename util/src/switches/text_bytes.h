// Byte classes and small in-place string moves shared by the switch readers,
// the token helpers and the path helpers.
#pragma once

#include <cstddef>
#include <cstring>

namespace qel::util {

// A blank: any byte from 1 to 32 (space, tab, control characters).
inline bool isBlank(unsigned char c) {
    return c >= 1 && c <= 32;
}
inline bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
inline unsigned char upperAscii(unsigned char c) {
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}
// '/' is this platform's separator; '\' and ':' separate path pieces too.
inline bool isPathSeparator(unsigned char c) {
    return c == '/' || c == '\\' || c == ':';
}

// Removes count bytes at at, moving the rest of the string (and its
// terminator) up.
inline void eraseBytes(char *at, size_t count) {
    std::memmove(at, at + count, std::strlen(at + count) + 1);
}

// Copies text into a destination of size bytes; false (destination empty when
// size allows) when text and terminator don't fit.
inline bool copyBounded(char *destination, size_t size, const char *text, size_t length) {
    if (length >= size) {
        if (size > 0) destination[0] = '\0';
        return false;
    }
    std::memmove(destination, text, length);
    destination[length] = '\0';
    return true;
}

}  // namespace qel::util
