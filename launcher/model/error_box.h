// Error boxes of the launcher: the title "Error" and the error icon.
#pragma once

#include <string_view>

namespace qel::launcher {

inline constexpr std::string_view kErrorTitle = "Error";

void ShowErrorBox(std::string_view text);

// Asks a Yes/No question with the question icon; true on Yes.
bool AskYesNo(std::string_view text, std::string_view title);

}  // namespace qel::launcher
