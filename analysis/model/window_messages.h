// The window's two kinds of message box.
#pragma once

#include <string_view>

namespace qel::analysis {

inline constexpr std::string_view kApplicationTitle = "QEL Video Analysis";
inline constexpr std::string_view kErrorTitle = "QEL Video Analysis Error";
inline constexpr std::string_view kLoadErrorText = "Error loading QEL video file.";

// Information: the application title, the question-mark icon, an OK button.
void ShowInfo(std::string_view text);
// Errors: "QEL Video Analysis Error" with the error icon.
void ShowError(std::string_view text);

}  // namespace qel::analysis
