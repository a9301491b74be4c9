// The program's help page: an HTML page installed with the suite, opened in
// the desktop's browser.
#pragma once

#include <string>
#include <string_view>

namespace qel::analysis {

inline constexpr std::string_view kHelpPageName = "tavihlyz.htm";
// The help pages' folder, relative to the folder that holds the program
// (build/bin -> build/share/qel/help, PREFIX/bin -> PREFIX/share/qel/help).
inline constexpr std::string_view kHelpFolder = "../share/qel/help";

// Absolute path of the page for a program in programDirectory.
std::string HelpPagePath(std::string_view programDirectory);
// Its address, opened at the anchor "start".
std::string HelpPageAddress(std::string_view programDirectory);

// Asks the shell to open the page. A missing page, or one that can't be
// opened, is reported in an error box; returns whether the page opened.
bool OpenHelpPage(std::string_view programDirectory);

}  // namespace qel::analysis
