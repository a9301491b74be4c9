// Addresses of the help pages. The web base address is the help folder that
// is installed beside the programs, as a file:// address: the launcher in
// PREFIX/bin finds its pages in PREFIX/share/qel/help (build/bin:
// build/share/qel/help), as the analysis program does.
#pragma once

#include <string>
#include <string_view>

#include "tool_dialogs.h"

namespace qel::launcher {

// The help folder relative to the folder that holds the programs.
inline constexpr std::string_view kHelpFolder = "../share/qel/help";

// The base address (no trailing '/') for a launcher in launcherDir.
std::string HelpBaseAddress(std::string_view launcherDir);

// "%s/tavih%s.htm#START": the help page of a code such as "lp2" or "cwb".
std::string HelpPageAddress(std::string_view base, std::string_view code);
// "%s/tavifaq.htm" or "%s/zrvfaq.htm".
std::string QuestionsPageAddress(std::string_view base, QuestionsPage page);
// The version page: a local page for now, saying that no update is offered.
std::string VersionPageAddress(std::string_view base);

}  // namespace qel::launcher
