/*
 * Lists the file types shown by the browser and wraps the platform file chooser for the tool
 * dialogs. The save chooser suggests an output name of a given kind. The open chooser turns the
 * chosen paths into the text a dialog field holds.
 */
#include "file_choosers.h"

namespace qel::launcher {

namespace {

using qel::platform::FileChooserRequest;
using qel::platform::FileTypeRow;

// The folder without a trailing separator; the root stays "/", which no
// file's folder part ("" for "/a.tav") equals.
std::string_view WithoutTrailingSlash(std::string_view folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    // For example, "/home/u//" becomes "/home/u".
    return folder;
}

}  // namespace

const std::vector<FileTypeRow> &BrowserFileTypes() {
    // Built once on the first call and shared by every caller.
    static const std::vector<FileTypeRow> rows = {
        {"All media files (*.tav;*.zrv;*.wav;*.avi;*.mov;*.qt*;*.lst;*.flc;*.fli;*.bmp;*.gif;"
         "*.tga;*.pcx;*.tif*;*.sgi;*.png;*.pic*;*.jpg;*.jpeg;*.dv*;*.Mp3;*.raw)",
         "*.tav;*.zrv;*.wav;*.mp3;*.avi;*.mov;*.qt*;*.flc;*.fli;*.bmp;*.gif;*.tga;*.pcx;*.tif*;"
         "*.lst;*.list;*.sgi;*.png;*.pic*;*.jpg;*.jpeg;*.dv*;*.Exe;*.raw;"},
        {"All graphics files (*.tav;*.zrv;*.avi;*.mov;*.qt*;*.lst;*.flc;*.fli;*.bmp;*.gif;*.tga;"
         "*.pcx;*.tif*;*.sgi;*.png;*.pic*;*.jpg;*.jpeg;*.dv*)",
         "*.tav;*.zrv;*.avi;*.mov;*.qt*;*.flc;*.fli;*.bmp;*.gif;*.tga;*.pcx;*.tif*;*.sgi;*.png;"
         "*.lst;*.list;*.pic*;*.jpg;*.jpeg;*.dv*;*.exe;"},
        {"All sound files (*.tav;*.zrv;*.wav;*.mp3;*.avi;*.mov;*.qt*;*.lst;*.Dv*;*.raw)",
         "*.tav;*.zrv;*.wav;*.mp3;*.avi;*.mov;*.qt*;*.lst;*.list;*.Dv*;*.raw;"},
        {"Tavi files (*.tav)", "*.tav;"},
        {"Zarvel files (*.zrv)", "*.zrv;"},
        {"All files (*.*)", "*.*"},
    };
    return rows;
}

std::vector<FileTypeRow> SaveFileTypes(OutputKind kind) {
    const OutputKindInfo &info = InfoOf(kind);
    return {{std::string(info.description), std::string(info.patterns)},
            {"All files (*.*)", "*.*"}};
}

bool AskSaveName(std::string &name, OutputKind kind, std::string_view title,
                 std::string_view currentFolder) {
    std::string start = name;
    SetExtension(start, InfoOf(kind).extension);
    // If changing the extension leaves the name the same, ignoring case, the name already has this
    // kind's extension. "New_" then goes before its file part so the suggestion differs from it:
    // "clips/a.tav" becomes "clips/New_a.tav".
    if (EqualNoCase(start, name)) {
        start = name;
        const size_t part = start.find_last_of("/\\:");
        // npos means there is no folder part, so the prefix goes at the very start.
        start.insert(part == std::string::npos ? 0 : part + 1, "New_");
    }
    FileChooserRequest request;
    request.mode = FileChooserRequest::Mode::Save;
    request.title = title;
    request.types = SaveFileTypes(kind);
    request.folder = currentFolder;
    request.name = start;
    request.defaultExtension = InfoOf(kind).extension;
    const std::vector<std::string> chosen = qel::platform::chooseFiles(request);
    if (chosen.empty()) return false;
    name = chosen.front();
    return true;
}

std::optional<std::string> AskOpenNames(int typeIndex, bool multiple, std::string_view title,
                                        std::string_view currentFolder) {
    FileChooserRequest request;
    request.mode =
        multiple ? FileChooserRequest::Mode::OpenMultiple : FileChooserRequest::Mode::Open;
    request.title = title;
    request.types = BrowserFileTypes();
    request.typeIndex = typeIndex;
    request.folder = currentFolder;
    request.defaultExtension = "tav";
    const std::vector<std::string> chosen = qel::platform::chooseFiles(request);
    if (chosen.empty()) return std::nullopt;

    // With currentFolder "/home/u/", the path "/home/u/a.tav" is reduced to "a.tav", while
    // "/tmp/b.tav" stays whole. inCurrent always sets name to the part after the last '/', and
    // returns true only when the folder part matches.
    const std::string_view current = WithoutTrailingSlash(currentFolder);
    auto inCurrent = [&](std::string_view path, std::string_view &name) {
        const size_t slash = path.rfind('/');
        name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        return slash != std::string_view::npos && path.substr(0, slash) == current;
    };
    std::string_view name;
    if (chosen.size() == 1) {
        const std::string &path = chosen.front();
        // A single file is returned without quotes, unlike the selection text built for several.
        return inCurrent(path, name) ? std::string(name) : path;
    }
    std::string text;
    for (const std::string &path : chosen) {
        text += '"';
        text += inCurrent(path, name) ? name : std::string_view(path);
        text += "\" ";
    }
    return text;
}

}  // namespace qel::launcher
