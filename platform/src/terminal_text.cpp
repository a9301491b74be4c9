/*
 * Turns button labels into plain text for a prompt and blocks until the user ends a line.
 * awaitEnter prints the label that withoutMnemonic has stripped of '&' marks.
 */
#include "terminal_text.h"

namespace qel::platform::terminal {

std::string withoutMnemonic(std::string_view label) {
    std::string text;
    for (size_t i = 0; i < label.size(); ++i) {
        // A lone trailing '&' is kept, since no character follows it.
        if (label[i] == '&' && i + 1 < label.size()) ++i;  // "&&" keeps one '&'
        text += label[i];
    }
    return text;
}

void awaitEnter(FILE *in, FILE *out, std::string_view label) {
    const std::string name = withoutMnemonic(label);
    std::fprintf(out, "Press Enter for %s.", name.c_str());
    std::fflush(out);
    for (int c; (c = std::fgetc(in)) != EOF && c != '\n';) {
    }
    std::fputc('\n', out);
    std::fflush(out);
}

}  // namespace qel::platform::terminal
