// GetElapsedTime: a duration in words, truncated to its two largest units.
#include <cstdio>
#include <cstring>

#include "qelutil_utilities.h"

namespace {

// "n unit" or "n units".
int unitText(char *out, size_t size, uint32_t n, const char *unit) {
    return std::snprintf(out, size, "%u %s%s", n, unit, n == 1 ? "" : "s");
}

// The text of ms into out (at most 32 bytes with the terminator).
void elapsedText(char (&out)[32], uint32_t ms) {
    if (ms < 1000) {
        unitText(out, sizeof out, ms, "millisecond");
    } else if (ms < 60000) {
        unitText(out, sizeof out, ms / 1000, "second");
    } else if (ms < 3600000) {
        const int used = unitText(out, sizeof out, ms / 60000, "minute");
        std::snprintf(out + used, sizeof out - used, " ");
        unitText(out + used + 1, sizeof out - used - 1, ms % 60000 / 1000, "second");
    } else {
        const int used = unitText(out, sizeof out, ms / 3600000, "hour");
        std::snprintf(out + used, sizeof out - used, " ");
        unitText(out + used + 1, sizeof out - used - 1, ms % 3600000 / 60000, "minute");
    }
}

}  // namespace

extern "C" {

QEL_EXPORT char *QEL_CALL GetElapsedTime(char *destination, uint32_t milliseconds) {
    return GetElapsedTimeN(destination, 32, milliseconds);
}

QEL_EXPORT char *QEL_CALL GetElapsedTimeN(char *destination, uint32_t destinationSize,
                                          uint32_t milliseconds) {
    char text[32];
    elapsedText(text, milliseconds);
    const size_t length = std::strlen(text);
    if (!destination || length >= destinationSize) return nullptr;
    std::memcpy(destination, text, length + 1);
    return destination;
}

}  // extern "C"
