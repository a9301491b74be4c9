// "LISTFILE": the list-file editor. It starts from the browser's selection
// (a new, untitled list of the selected names, numbered sequences offered as
// patterns) or from a list file, lets the user add, remove, duplicate and
// move lines and set each line's start, end and loop count, and saves the
// list as text with CR LF line endings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/dialogs/dialog_model.h"

namespace qel::launcher {
class Launcher;
}

namespace qel::launcher::listfile {

inline constexpr std::string_view kSaveQuestion =
    "You have changed this list file, would you like to save it?";

enum ListEditorControl : int {
    kListBox = 300,
    kStartField = 500,
    kEndField = 501,
    kLoopField = 502,
    kSaveAsButton = 600,
    kHelpButton = 601,
    kAddButton = 602,
    kRemoveButton = 603,
    kDuplicateButton = 604,
    kMoveUpButton = 605,
    kMoveDownButton = 606,
};

class ListEditor final : public dialogs::DialogModel {
public:
    // text: the raw selection of "&List files...", the normalised selection
    // of Play, or the start-up argument.
    ListEditor(Launcher &launcher, std::string_view text);

    const std::vector<std::string> &Lines() const { return lines_; }
    int Selected() const { return selected_; }
    // Empty while the list is untitled.
    const std::string &Name() const { return name_; }
    bool Modified() const { return modified_; }

    // kOk ("&Close") and kCancel (the window's close command) ask about
    // unsaved changes.
    dialogs::Close Press(int id) override;
    // A field typed into: the selected line takes the field's switch.
    void Edit(int id, std::string text) override;
    // The list's selection moved.
    void Choose(int id, int index) override;

private:
    void FillFromSelection(std::string_view first, std::string rest);
    void OpenListFile(const std::string &name);
    void Select(int index);
    // The list, the selection, the fields and the title into the controls.
    void Show();
    void Changed();
    void Add();
    void Remove();
    void Duplicate();
    void Move(int by);
    // Asks for a name; true when one was chosen.
    bool SaveAs();
    // Writes the list under its name; false (with an error shown) when it
    // could not be written.
    bool Save();
    dialogs::Close CloseAsked();

    Launcher &launcher_;
    std::vector<std::string> lines_;
    int selected_ = -1;
    std::string name_;
    bool modified_ = false;
    bool titled_ = false;  // "- %s" after the caption
};

}  // namespace qel::launcher::listfile
