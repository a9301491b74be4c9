/*
 * Implements the list-file editor's model. The constructor fills lines_ from the browser's
 * selection or from a list file. The Press, Edit and Choose handlers change lines_, selected_ and
 * modified_, then push them into the dialog's controls through Show. Select loads the three switch
 * fields from the chosen line, and Edit writes a field back into that line. Saving goes through
 * SaveAs for a name and Save for the file, and CloseAsked asks about unsaved changes before the
 * editor may close; every path is resolved against the launcher's current folder.
 */
#include "list_editor.h"

#include <utility>

#include "list_lines.h"
#include "model/dialogs/dialog_layouts.h"
#include "model/dialogs/switch_text.h"
#include "model/error_box.h"
#include "model/file_choosers.h"
#include "model/launcher.h"
#include "model/names.h"
#include "model/sequence.h"
#include "platform/messages.h"

namespace qel::launcher::listfile {

namespace {

namespace mb = qel::platform::mb;
using dialogs::Close;

constexpr std::string_view kTitle = "List file editor";
// The three switch fields in the order of LineSwitches (/S, /E, /L), so kFields[i] always shows
// values[i].
constexpr int kFields[3] = {kStartField, kEndField, kLoopField};

std::string TitleWith(std::string_view name) {
    return std::string(kTitle) + " - " + std::string(name);
}

}  // namespace

ListEditor::ListEditor(Launcher &launcher, std::string_view text)
    : DialogModel(dialogs::ListFileLayout()), launcher_(launcher) {
    SetTitle(std::string(kTitle));
    std::string first;
    // The first name decides how the list starts; rest holds the text after it, or nothing when it
    // was the only name.
    const std::optional<std::string_view> rest = NextName(first, text);
    if (first.empty()) {
        // Nothing selected: an empty untitled list.
    } else if (HasListExtension(first)) {
        OpenListFile(first);
    } else {
        FillFromSelection(first, std::string(rest.value_or(std::string_view())));
    }
    // Selects the first line so that its switches show in the fields, or keeps the fields disabled
    // when the list is empty.
    Select(lines_.empty() ? -1 : 0);
}

void ListEditor::FillFromSelection(std::string_view first, std::string rest) {
    const std::string &folder = launcher_.CurrentFolder();
    std::string name(first);
    OfferSequence(name, &rest, folder);
    lines_.push_back(name);
    for (std::optional<NameSpan> span = FindNextName(rest); span;
         span = FindNextName(rest, span->rest)) {
        name = rest.substr(span->nameBegin, span->nameEnd - span->nameBegin);
        // A member of a sequence already offered (and declined) is added as
        // it is; any other name is offered with the names after it.
        if (!TakeSequenceMark(name)) {
            std::string after = rest.substr(span->rest);
            OfferSequence(name, &after, folder);
            // The part already walked is kept unchanged, so span->rest still points at the next
            // name in the rebuilt text.
            rest = rest.substr(0, span->rest) + after;
        }
        lines_.push_back(name);
    }
    // A list built from a selection exists only in memory, so it counts as modified and closing
    // asks to save it.
    modified_ = true;
    SetTitle(TitleWith("Untitled.lst"));
}

void ListEditor::OpenListFile(const std::string &name) {
    // name_ keeps the name as it was given; only the read uses the path resolved against the
    // current folder.
    switch (ReadListLines(ResolveName(launcher_.CurrentFolder(), name), lines_)) {
        case ReadResult::Read:
            name_ = name;
            SetTitle(TitleWith(name));
            return;
        case ReadResult::LineTooLong:
            ShowErrorBox("The list file \"" + name + "\" holds a line longer than " +
                         std::to_string(MaxLineLength()) + " characters; it is not opened.");
            break;
        // A file that can't be opened gives no message; the editor then falls back to an empty
        // untitled list, with name_ still empty.
        case ReadResult::NotOpened:
            break;
    }
    SetTitle(TitleWith("Untitled.lst"));
}

void ListEditor::Select(int index) {
    // Any index outside the lines becomes -1: Select(0) on an empty list clears the selection.
    selected_ = index >= 0 && size_t(index) < lines_.size() ? index : -1;
    const LineSwitches values =
        selected_ >= 0 ? SwitchesOf(lines_[size_t(selected_)]) : LineSwitches{};
    for (size_t i = 0; i < 3; ++i) Controls().SetText(kFields[i], values[i]);
    Show();
}

void ListEditor::Show() {
    dialogs::DialogControls &c = Controls();
    c.SetItems(kListBox, lines_);
    c.SetIndex(kListBox, selected_);
    // The fields take input only while a line is selected, which Edit checks again.
    for (int field : kFields) c.Enable(field, selected_ >= 0);
}

void ListEditor::Changed() {
    modified_ = true;
    Show();
}

void ListEditor::Edit(int id, std::string text) {
    // 3 stands for an id that is not one of the switch fields.
    const size_t field = id == kStartField ? 0 : id == kEndField ? 1 : id == kLoopField ? 2 : 3;
    // A rejected value is neither set into the field nor stored in the line.
    if (field == 3 || selected_ < 0 || !IsSwitchValue(text)) return;
    LineSwitches values;
    for (size_t i = 0; i < 3; ++i)
        values[i] = dialogs::TrimmedText(i == field ? text : Controls().Text(kFields[i]));
    std::string line = WithSwitches(lines_[size_t(selected_)], values);
    // An edit that would make the line longer than the tools read is refused, and the line stays
    // as it was.
    if (line.size() > MaxLineLength()) {
        ShowErrorBox("The line would be longer than " + std::to_string(MaxLineLength()) +
                     " characters.");
        return;
    }
    Controls().SetText(id, std::move(text));
    lines_[size_t(selected_)] = std::move(line);
    Changed();
}

void ListEditor::Choose(int id, int index) {
    if (id == kListBox) Select(index);
}

Close ListEditor::Press(int id) {
    switch (id) {
        case dialogs::kOk:
        case dialogs::kCancel:
            return CloseAsked();
        case kSaveAsButton:
            // Save runs only when a name was chosen; Save As always asks, even for a list that
            // already has a name.
            if (SaveAs()) Save();
            break;
        case kHelpButton:
            launcher_.OpenHelpPage(InfoOf(ToolDialog::ListFile).helpCode);
            // Failures to open the page are posted, so they are shown here while the editor is
            // still open.
            launcher_.ShowPostedErrors();
            break;
        case kAddButton:
            Add();
            break;
        case kRemoveButton:
            Remove();
            break;
        case kDuplicateButton:
            Duplicate();
            break;
        case kMoveUpButton:
            Move(-1);
            break;
        case kMoveDownButton:
            Move(+1);
            break;
        default:
            break;
    }
    // Every button other than Close keeps the editor open.
    return Close::No;
}

void ListEditor::Add() {
    const std::string &folder = launcher_.CurrentFolder();
    const std::optional<std::string> chosen =
        AskOpenNames(kMediaFiles, true, "Choose the files to add...", folder);
    if (!chosen) return;
    std::string name;
    // NextName leaves name empty once the chosen text runs out, which ends the loop.
    for (std::optional<std::string_view> rest = NextName(name, *chosen); !name.empty();
         rest = NextName(name, rest)) {
        // nullptr: each chosen name is offered on its own, without the names that follow it.
        OfferSequence(name, nullptr, folder);
        lines_.push_back(name);
        modified_ = true;
    }
    // Selects the first line when the list had none selected; with nothing added, Select(0) leaves
    // the selection at -1.
    if (selected_ < 0) Select(0);
    Show();
}

void ListEditor::Remove() {
    if (selected_ < 0) return;
    lines_.erase(lines_.begin() + selected_);
    modified_ = true;
    Select(std::min(selected_, int(lines_.size()) - 1));
}

void ListEditor::Duplicate() {
    // With no line selected (an empty list) there is nothing to copy.
    if (selected_ < 0) return;
    // The copy goes in at the selected index, so the selection stays on one of two identical lines
    // and the fields need no reload.
    lines_.insert(lines_.begin() + selected_, lines_[size_t(selected_)]);
    Changed();
}

void ListEditor::Move(int by) {
    const int other = selected_ + by;
    if (selected_ < 0 || other < 0 || size_t(other) >= lines_.size()) return;
    std::swap(lines_[size_t(selected_)], lines_[size_t(other)]);
    // The selection follows the moved line; Move(-1) on the first line or Move(+1) on the last
    // does nothing.
    selected_ = other;
    Changed();
}

bool ListEditor::SaveAs() {
    const std::string &folder = launcher_.CurrentFolder();
    std::string name = name_;
    if (name.empty()) {
        name = folder;
        // The default is the folder plus "untitled", with '/' added unless the folder already ends
        // in ':', '\' or '/'.
        if (!name.empty() && name.find_last_of(":\\/") != name.size() - 1) name += '/';
        name += "untitled";
    }
    if (!AskSaveName(name, OutputKind::List, "Choose the output list filename...", folder))
        return false;
    // name_ changes only when a name was chosen, so a cancelled Save As leaves the list as it was.
    name_ = name;
    return true;
}

bool ListEditor::Save() {
    if (!WriteListLines(ResolveName(launcher_.CurrentFolder(), name_), lines_)) {
        ShowErrorBox("The list file \"" + name_ + "\" could not be written.");
        return false;
    }
    SetTitle(TitleWith(name_));
    // modified_ stays set when the write fails, so closing asks again.
    modified_ = false;
    Show();
    return true;
}

Close ListEditor::CloseAsked() {
    // With nothing unsaved there is no question, and the close goes ahead.
    if (!modified_) return Close::Cancel;
    switch (
        qel::platform::showMessage(kSaveQuestion, "Save?", mb::YesNoCancel | mb::IconQuestion)) {
        case qel::platform::AnswerYes:
            // An untitled list needs a name first; cancelling that, or a failed write, returns
            // Close::No and the editor stays open with its changes.
            if (name_.empty() && !SaveAs()) return Close::No;
            return Save() ? Close::Cancel : Close::No;
        case qel::platform::AnswerNo:
            return Close::Cancel;
        // Cancel, or any other answer, keeps the editor open.
        default:
            return Close::No;
    }
}

}  // namespace qel::launcher::listfile
