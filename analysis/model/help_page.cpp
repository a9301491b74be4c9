/*
 * Locates and opens the help page in a folder beside the program. The path is built from the
 * program directory, turned into a file URL with the "#start" anchor and handed to the platform
 * shell; a failure becomes an error box that names the path.
 */
#include "help_page.h"

#include <filesystem>

#include "platform/shell.h"
#include "window_messages.h"

namespace qel::analysis {

std::string HelpPagePath(std::string_view programDirectory) {
    namespace fs = std::filesystem;
    // An empty program directory means the current directory.
    const fs::path folder = programDirectory.empty() ? fs::path(".") : fs::path(programDirectory);
    // The error_code overload keeps absolute() from throwing, and lexically_normal removes "." and
    // ".." parts from the result.
    std::error_code ignored;
    return fs::absolute(folder / kHelpFolder / kHelpPageName, ignored).lexically_normal().string();
}

std::string HelpPageAddress(std::string_view programDirectory) {
    return qel::platform::fileUrl(HelpPagePath(programDirectory)) + "#start";
}

bool OpenHelpPage(std::string_view programDirectory) {
    using qel::platform::ShellResult;
    const ShellResult result =
        qel::platform::shellExecute("open", HelpPageAddress(programDirectory));
    if (result == ShellResult::Started) return true;
    // The path is recomputed only for the error message.
    const std::string path = HelpPagePath(programDirectory);
    if (result == ShellResult::NotFound)
        ShowError("The help page is not installed: " + path + " does not exist.");
    else
        ShowError("The help page " + path +
                  " could not be opened: " + std::string(qel::platform::describe(result)) + ".");
    return false;
}

}  // namespace qel::analysis
