// Tokens and trimming: splitting what is left of a command line into names.
#include <cstdint>
#include <cstring>

#include "qelutil_switches.h"
#include "switches/text_bytes.h"

using namespace qel::util;

namespace {

bool isBlankByte(char c) {
    return isBlank(static_cast<unsigned char>(c));
}
bool isBlankOrHigh(char c) {
    const auto b = static_cast<unsigned char>(c);
    return isBlank(b) || b >= 128;
}

const char *skipLeading(const char *p, bool (*remove)(char)) {
    while (*p != '\0' && remove(*p)) ++p;
    return p;
}

const char *cutTrailing(const char *begin, const char *end, bool (*remove)(char)) {
    while (end > begin && remove(end[-1])) --end;
    return end;
}

// Keeps [begin, end) of string, moved to the front.
void keepRange(char *string, const char *begin, const char *end) {
    const size_t length = size_t(end - begin);
    std::memmove(string, begin, length);
    string[length] = '\0';
}

void trimWith(char *string, bool (*remove)(char)) {
    if (!string) return;
    const char *begin = skipLeading(string, remove);
    keepRange(string, begin, cutTrailing(begin, begin + std::strlen(begin), remove));
}

// Takes the first token of string into destination (size bytes). quoted: a
// token may be a text in double quotes, and the rest is trimmed at both
// ends. Returns false (destination empty, string untouched) when the token
// doesn't fit.
bool takeFirst(char *destination, size_t size, char *string, bool quoted) {
    if (!destination) return false;
    if (!string) return copyBounded(destination, size, "", 0);
    const char *start = skipLeading(string, isBlankByte);
    const char *valueBegin = start, *valueEnd, *rest;
    const char *close = quoted && *start == '"' ? std::strchr(start + 1, '"') : nullptr;
    if (close) {
        valueBegin = skipLeading(start + 1, isBlankByte);
        valueEnd = cutTrailing(valueBegin, close, isBlankByte);
        rest = close + 1;
    } else if (quoted && *start == '"') {  // no closing quote: all of it, quote included
        rest = start + std::strlen(start);
        valueEnd = cutTrailing(start, rest, isBlankByte);
    } else {
        const char *p = start;
        while (*p != '\0' && !isBlankByte(*p)) ++p;
        while (isBlankByte(*p)) ++p;
        if (*p == ',') ++p;  // one comma after the blanks belongs to the token
        rest = p;
        valueEnd = cutTrailing(start, rest, isBlankByte);
    }
    if (!copyBounded(destination, size, valueBegin, size_t(valueEnd - valueBegin))) return false;
    rest = skipLeading(rest, isBlankByte);
    const char *restEnd = rest + std::strlen(rest);
    keepRange(string, rest, quoted ? cutTrailing(rest, restEnd, isBlankByte) : restEnd);
    return true;
}

}  // namespace

extern "C" {

QEL_EXPORT void QEL_CALL GetAndRemoveFirst(char *destination, char *string) {
    // A token is never longer than the string it is taken from.
    takeFirst(destination, SIZE_MAX, string, false);
}

QEL_EXPORT void QEL_CALL GetAndRemoveFirstQuoted(char *destination, char *string) {
    takeFirst(destination, SIZE_MAX, string, true);
}

QEL_EXPORT int32_t QEL_CALL GetAndRemoveFirstN(char *destination, uint32_t destinationSize,
                                               char *string) {
    return takeFirst(destination, destinationSize, string, false) ? 1 : 0;
}

QEL_EXPORT int32_t QEL_CALL GetAndRemoveFirstQuotedN(char *destination, uint32_t destinationSize,
                                                     char *string) {
    return takeFirst(destination, destinationSize, string, true) ? 1 : 0;
}

QEL_EXPORT void QEL_CALL Trim(char *string) {
    trimWith(string, isBlankByte);
}

QEL_EXPORT void QEL_CALL TrimAscii(char *string) {
    trimWith(string, isBlankOrHigh);
}

QEL_EXPORT void QEL_CALL TrimL(char *string) {
    if (!string) return;
    const char *begin = skipLeading(string, isBlankByte);
    keepRange(string, begin, begin + std::strlen(begin));
}

QEL_EXPORT void QEL_CALL RemoveQuotes(char *string) {
    Trim(string);
    if (!string) return;
    const size_t length = std::strlen(string);
    if (length > 1 && string[0] == '"' && string[length - 1] == '"')
        keepRange(string, string + 1, string + length - 1);
}

QEL_EXPORT char *QEL_CALL findchar(const char *string, char byte) {
    if (!string || byte == '\0') return nullptr;
    return const_cast<char *>(std::strchr(string, byte));
}

}  // extern "C"
