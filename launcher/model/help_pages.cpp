#include "help_pages.h"

#include <filesystem>

#include "platform/shell.h"

namespace qel::launcher {

std::string HelpBaseAddress(std::string_view launcherDir) {
    namespace fs = std::filesystem;
    const fs::path folder = launcherDir.empty() ? fs::path(".") : fs::path(launcherDir);
    std::error_code ignored;
    // A failing absolute() leaves an empty path. Normalising turns "/opt/q/bin" into
    // "/opt/q/share/qel/help", and dropping trailing slashes lets page names join with a single
    // '/'.
    std::string help = fs::absolute(folder / kHelpFolder, ignored).lexically_normal().string();
    while (help.size() > 1 && help.back() == '/') help.pop_back();
    return qel::platform::fileUrl(help);
}

std::string HelpPageAddress(std::string_view base, std::string_view code) {
    // For the code "lp2" this gives base + "/tavihlp2.htm#START".
    return std::string(base) + "/tavih" + std::string(code) + ".htm#START";
}

std::string QuestionsPageAddress(std::string_view base, QuestionsPage page) {
    return std::string(base) + (page == QuestionsPage::Zarvel ? "/zrvfaq.htm" : "/tavifaq.htm");
}

std::string VersionPageAddress(std::string_view base) {
    return std::string(base) + "/taviver.htm";
}

}  // namespace qel::launcher
