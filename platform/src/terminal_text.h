// Small text helpers of the terminal windows.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace qel::platform::terminal {

// A button label without its mnemonic marks ("&Done" -> "Done").
std::string withoutMnemonic(std::string_view label);

// Prints "Press Enter for <label>." and waits for a line (or the end).
void awaitEnter(FILE *in, FILE *out, std::string_view label);

}  // namespace qel::platform::terminal
