// The open and save file choosers. Programs ask through the installed
// FileChooser: a window program installs the Qt form
// (platform/qt_file_chooser.h), tests install a ScriptedFileChooser; without
// either every request is answered as cancelled.
#pragma once

#include <string>
#include <vector>

namespace qel::platform {

// One row of a chooser's list of file types: the text shown and the patterns
// it stands for, separated by ';' ("*.tav;*.zrv;"). Patterns match names
// without regard to case.
struct FileTypeRow {
    std::string description;
    std::string patterns;
};

struct FileChooserRequest {
    enum class Mode { Open, OpenMultiple, Save };
    Mode mode = Mode::Open;
    std::string title;
    std::vector<FileTypeRow> types;
    int typeIndex = 1;             // the row selected at first, counted from 1
    std::string folder;            // shown first (empty: the current folder)
    std::string name;              // the name field's first text
    std::string defaultExtension;  // without '.', added to a saved name without one
    bool confirmOverwrite = true;  // Save: ask before an existing file is chosen
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen files as full paths, in the order the user chose them; empty
    // when the user cancelled.
    virtual std::vector<std::string> choose(const FileChooserRequest &request) = 0;
};

// The process-wide chooser (one that always cancels until one is installed).
FileChooser &fileChooser();
// Installs a chooser for the whole process; nullptr restores the default.
// The caller keeps ownership and uninstalls before destroying it.
void installFileChooser(FileChooser *chooser);

// Shorthand for fileChooser().choose(request).
std::vector<std::string> chooseFiles(const FileChooserRequest &request);

// The patterns of a row one by one, blanks dropped ("*.tav; *.zrv;" gives
// "*.tav" and "*.zrv").
std::vector<std::string> splitPatterns(const std::string &patterns);

// Test form: records every request and answers from a script (cancelled once
// the script is used up). Thread-safe.
class ScriptedFileChooser final : public FileChooser {
public:
    ScriptedFileChooser();            // installs itself
    ~ScriptedFileChooser() override;  // restores the default
    // The next request is answered with these paths (empty: cancelled).
    void answerNext(std::vector<std::string> paths);
    std::vector<FileChooserRequest> requests() const;
    std::vector<std::string> choose(const FileChooserRequest &request) override;

private:
    struct State;
    State *state_;
};

}  // namespace qel::platform
