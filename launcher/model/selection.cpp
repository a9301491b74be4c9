/*
 * Builds and takes apart the selection text that the play actions read: names in double quotes,
 * separated by blanks.
 */
#include "selection.h"

#include <cstring>
#include <vector>

#include "names.h"
#include "qelutil_switches.h"

namespace qel::launcher {

std::string NormaliseSelection(std::string_view fetched) {
    if (!fetched.empty() && fetched.front() == '"') return " " + std::string(fetched);
    return "\"" + std::string(fetched) + "\"";
}

std::string TakeFirstQuoted(std::string &text) {
    // The buffer is as long as the whole text plus a terminator, so the taken name always fits.
    std::vector<char> name(text.size() + 1, '\0');
    if (!GetAndRemoveFirstQuotedN(name.data(), uint32_t(name.size()), text.data())) return {};
    // The call edits text through its buffer, so the string is cut back to its first NUL to match
    // what is left.
    text.resize(std::strlen(text.c_str()));
    return name.data();
}

std::string QuotedEntry(std::string_view name) {
    return " \"" + std::string(name) + "\"";
}

std::string ArgumentTextOf(const std::vector<std::string> &arguments, std::string_view workingDir) {
    std::string text;
    for (const std::string &argument : arguments) {
        // Empty arguments are skipped, so they add neither quotes nor a separating blank.
        if (argument.empty()) continue;
        if (!text.empty()) text += ' ';
        text += '"' + ResolveName(workingDir, argument) + '"';
    }
    return text;
}

}  // namespace qel::launcher
