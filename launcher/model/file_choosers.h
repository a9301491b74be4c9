// The browser's list of file types and the two file choosers of the tool
// dialogs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "names.h"
#include "platform/file_chooser.h"

namespace qel::launcher {

// Rows of the browser's list of file types, counted from 1; the open
// choosers select a row by the same numbers.
enum FileTypeIndex : int {
    kMediaFiles = 1,
    kGraphicsFiles = 2,
    kSoundFiles = 3,
    kTaviFiles = 4,
    kZarvelFiles = 5,
    kAllFiles = 6,
};
const std::vector<qel::platform::FileTypeRow> &BrowserFileTypes();

// The save chooser's rows of a kind: its own row, then "All files (*.*)".
std::vector<qel::platform::FileTypeRow> SaveFileTypes(OutputKind kind);

// Asks for an output name, starting from name (whose extension the callers
// have cleared) with the kind's extension, in currentFolder. True when the
// user chose one; name then holds it as a full path. On cancel name stays.
bool AskSaveName(std::string &name, OutputKind kind, std::string_view title,
                 std::string_view currentFolder);

// Asks for one file (several with multiple) with the browser's file types,
// row typeIndex selected. One file comes back as a bare name when it lies in
// currentFolder, else as its full path; several come back as a selection
// text: each name in double quotes (with its folder unless that is
// currentFolder) followed by one space. Nothing when the user cancelled.
std::optional<std::string> AskOpenNames(int typeIndex, bool multiple, std::string_view title,
                                        std::string_view currentFolder);

}  // namespace qel::launcher
