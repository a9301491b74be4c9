/*
 * Expands launcher command formats by copying text and putting the arguments in order in place of
 * each %s, %i or %c.
 */
#include "command_lines.h"

namespace qel::launcher {

std::string FormatCommand(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string line;
    const FormatArg *next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A '%' that ends the format has nothing after it, so it is copied as it is.
        if (c != '%' || i + 1 == format.size()) {
            line += c;
            continue;
        }
        const char conversion = format[++i];
        if (conversion == 's' || conversion == 'i' || conversion == 'c') {
            // Conversions beyond the last argument add nothing, and arguments left over once the
            // format ends are dropped.
            if (next != args.end()) line += (next++)->text();
        } else if (conversion == '%') {
            line += '%';
        } else {
            // Any other conversion stays literal, so "%d" gives "%d".
            line += c;
            line += conversion;
        }
    }
    return line;
}

}  // namespace qel::launcher
