/*
 * Carries out the shared tool-dialog protocol. Open reads the stored switch string into the
 * controls. Press maps the protocol buttons to writing the string back, restoring defaults or
 * opening pages. Each dialog supplies its reading, writing and checks through the virtual hooks.
 */
#include "tool_dialog_model.h"

#include "model/error_box.h"
#include "model/launcher.h"

namespace qel::launcher::dialogs {

std::string SwitchTextTooLongMessage(size_t length) {
    return "These settings make a switch string of " + std::to_string(length) +
           " characters; at most " + std::to_string(kMaxSwitchText) +
           " can be kept. Shorten some of the fields and try again.";
}

ToolDialogModel::ToolDialogModel(DialogContext &context, ToolDialog dialog, DialogLayout layout,
                                 ProtocolButtons buttons)
    : DialogModel(std::move(layout)), context_(context), info_(InfoOf(dialog)), buttons_(buttons) {}

std::string *ToolDialogModel::Stored() {
    // This is null when the dialog has no switch string of its own; ReadStored then reads from an
    // empty string and WriteStored stores nothing.
    return info_.switches ? &context_.launcher.Switches(*info_.switches) : nullptr;
}

void ToolDialogModel::Open() {
    SetTitle(TitleText());
    ReadStored();
}

void ToolDialogModel::ReadStored() {
    const std::string *stored = Stored();
    SwitchReader reader(stored ? *stored : std::string());
    Read(reader);
    // Enablers run after Read so they see the values just read; Update runs last for the rules
    // beyond them.
    ApplyEnablers();
    Update();
}

bool ToolDialogModel::WriteStored() {
    SwitchWriter writer;
    // Write runs even without a stored string, since it also takes the names from the fields.
    Write(writer);
    std::string *stored = Stored();
    if (!stored) return true;
    // A 256-character result is refused and the stored string keeps its old value; 255 characters
    // are still stored.
    if (writer.Result().size() > kMaxSwitchText) {
        ShowErrorBox(SwitchTextTooLongMessage(writer.Result().size()));
        return false;
    }
    *stored = writer.Result();
    return true;
}

void ToolDialogModel::Defaults() {
    if (std::string *stored = Stored()) *stored = InfoOf(*info_.switches).defaultValue;
    ClearForDefaults();
    ReadStored();
}

void ToolDialogModel::OnClick(int) {
    Update();
}

Close ToolDialogModel::Press(int id) {
    if (id == buttons_.ok) {
        // The string is written before the names are checked, so a missing name keeps the dialog
        // open with the new settings already stored.
        if (!WriteStored()) return Close::No;
        if (const std::string_view failure = MissingNames(); !failure.empty()) {
            ShowErrorBox(failure);
            return Close::No;
        }
        return Close::Ok;
    }
    if (id == buttons_.cancel) return WriteStored() ? Close::Cancel : Close::No;
    if (id == buttons_.defaults) {
        Defaults();
    } else if (id == buttons_.help) {
        TheLauncher().OpenHelpPage(info_.helpCode);
        // OpenPage only posts its failure, so it is shown here at once.
        TheLauncher().ShowPostedErrors();
    } else if (id == buttons_.questions) {
        TheLauncher().OpenQuestionsPage(info_.questions);
        TheLauncher().ShowPostedErrors();
    }
    return Close::No;
}

}  // namespace qel::launcher::dialogs
