// The selection text as Play and Advanced play read it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qel::launcher {

// A single unquoted name is put in double quotes; a text that begins with a
// double quote gets one blank in front (the byte before the fetched text).
std::string NormaliseSelection(std::string_view fetched);

// Takes the first name (quoted or not) off the front of text, as
// GetAndRemoveFirstQuoted does; empty when none is left.
std::string TakeFirstQuoted(std::string &text);

// The name in double quotes, after one blank: how play lists hold names.
std::string QuotedEntry(std::string_view name);

// The launcher's argument text from its arguments: each one as a full path
// (relative ones taken from workingDir) in double quotes, separated by
// blanks.
std::string ArgumentTextOf(const std::vector<std::string> &arguments, std::string_view workingDir);

}  // namespace qel::launcher
