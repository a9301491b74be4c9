// The protocol every tool dialog shares: on opening the title is set and the
// controls are read from a working copy of the stored switch string; OK and
// Cancel write the string back from the controls (so Cancel keeps the
// user's changes), OK then insists on the dialog's names; Defaults restores
// the tool's default string and reads again; Help and "How do I?" open the
// dialog's pages.
//
// A switch string holds at most 255 characters. Settings that would make a
// longer one are refused with an error, the dialog stays open and the stored
// string keeps its previous value: nothing is cut.
#pragma once

#include <string>
#include <string_view>

#include "dialog_context.h"
#include "dialog_model.h"
#include "model/tool_dialogs.h"
#include "switch_text.h"

namespace qel::launcher::dialogs {

// The ids of the protocol's buttons (0: the dialog has none).
struct ProtocolButtons {
    int ok = kOk;
    int cancel = kCancel;
    int defaults = 600;
    int help = 601;
    int questions = 602;
};

// Shown when the settings would not fit the profile.
std::string SwitchTextTooLongMessage(size_t length);

class ToolDialogModel : public DialogModel {
public:
    ToolDialogModel(DialogContext &context, ToolDialog dialog, DialogLayout layout,
                    ProtocolButtons buttons = {});

    // Sets the title from the title format and reads the stored string.
    void Open();
    Close Press(int id) override;

    const ToolDialogInfo &Info() const { return info_; }

protected:
    DialogContext &Context() { return context_; }
    Launcher &TheLauncher() { return context_.launcher; }
    // The stored switch string (none for the EXE builder).
    std::string *Stored();

    // ---- What each dialog gives ----
    // The title, made from the title format and the dialog's name.
    virtual std::string TitleText() const = 0;
    // Sets the controls from the stored switches, in the dialog's order.
    virtual void Read(SwitchReader &switches) = 0;
    // Rebuilds the switches from the controls in the dialog's order, and
    // takes the names from their fields.
    virtual void Write(SwitchWriter &switches) = 0;
    // The OK failure text when a required name is empty, else nothing.
    virtual std::string_view MissingNames() const { return {}; }
    // Defaults: what is cleared besides the stored string, before reading.
    virtual void ClearForDefaults() {}
    // Enabling rules beyond the simple enablers, after reading and clicks.
    virtual void Update() {}

    void OnClick(int id) override;

    // The protocol's steps, for dialogs that add buttons of their own.
    void ReadStored();
    // False (with the error shown) when the string would be too long.
    bool WriteStored();
    void Defaults();

private:
    DialogContext &context_;
    const ToolDialogInfo &info_;
    ProtocolButtons buttons_;
};

}  // namespace qel::launcher::dialogs
