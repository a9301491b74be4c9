// "QEL2EXE": the builder of self-playing programs, opened from a player
// dialog with its videos and switches. Its overwrite flag and target system
// last for the run.
#pragma once

#include <string>

#include "model/probe.h"
#include "tool_dialog_model.h"

namespace qel::launcher::dialogs {

// The player program the EXE builder puts into the program: "TaviPlay" for
// the main format; "ZarvPlw", "ZarvPw6" or "ZarvPly" for the older format
// on target 0 (Win 95, Win 98, Win NT), 1 (Windows 3.1) or 2 (MS-DOS).
std::string_view PlayerProgram(ProbeResult format, int target);

class ExeBuilderDialog final : public ToolDialogModel {
public:
    // names: the videos, each in double quotes; playerSwitches: the player
    // dialog's stored string; owner: the player dialog's window.
    ExeBuilderDialog(DialogContext &context, std::string names, std::string playerSwitches,
                     ProbeResult format, qel::platform::WindowHandle owner);

    // Written on OK and Cancel.
    const std::string &Names() const { return names_; }
    const std::string &Output() const { return output_; }
    // The player switches in double quotes.
    const std::string &PlayerSwitches() const { return switches_; }
    std::string CommandLine();

    Close Press(int id) override;

protected:
    std::string TitleText() const override;
    void Read(SwitchReader &switches) override;
    void Write(SwitchWriter &switches) override;
    std::string_view MissingNames() const override;

private:
    // The target system the options say (1 Windows 3.1, 2 MS-DOS, else 0).
    int SelectedTarget() const;
    void ListPlayerSwitches();

    ProbeResult format_;
    qel::platform::WindowHandle owner_;
    std::string names_, output_, switches_;
};

// The EXE builder's entry: refuses empty names ("You haven't highlighted a
// file."), shows the dialog and, on OK, previews or starts the builder.
void RunExeBuilder(DialogContext &context, std::string names, std::string_view playerSwitches,
                   ProbeResult format, qel::platform::WindowHandle owner);

}  // namespace qel::launcher::dialogs
