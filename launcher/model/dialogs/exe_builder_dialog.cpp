/*
 * The EXE builder dialog. Read fills the controls from the names and switches given at
 * construction and from run memory. Write takes the trimmed fields back and saves the overwrite
 * flag and target into RunMemory. CommandLine then formats kCommand from what Write kept. Press
 * handles the browse and list buttons and leaves the others to ToolDialogModel::Press.
 * RunExeBuilder runs the whole sequence.
 */
#include "exe_builder_dialog.h"

#include "browse.h"
#include "dialog_layouts.h"
#include "model/command_lines.h"
#include "model/error_box.h"
#include "model/file_choosers.h"
#include "model/launcher.h"
#include "model/selection.h"
#include "platform/process.h"
#include "qelutil_switches.h"

namespace qel::launcher::dialogs {

namespace {

constexpr int kNamesField = 500, kNamesBrowse = 501, kOutputField = 502, kOutputBrowse = 503;
constexpr int kOverwrite = 504, kSwitchesField = 505, kListSwitches = 506;
constexpr int kTargetOptions[] = {507, 508, 509};
constexpr int kTaviIcon = 100, kZarvelIcon = 101;
// Arguments in order: launcher folder, then launcher folder and player program joined with ".exe",
// output, quoted switches, names, "/o" or empty, and the owner window for /#.
constexpr std::string_view kCommand = "%sQEL2EXE.EXE \"%s%s.exe\" \"%s\" %s %s %s /#%i";
constexpr std::string_view kListCommand = "%s%s /? /#%i";

}  // namespace

std::string_view PlayerProgram(ProbeResult format, int target) {
    if (format != ProbeResult::ZarvelVideo) return "TaviPlay";
    static constexpr std::string_view kZarvelPlayers[] = {"ZarvPlw", "ZarvPw6", "ZarvPly"};
    // A target outside 0 to 2 falls back to 0; for example, Zarvel with target 1 gives "ZarvPw6".
    return kZarvelPlayers[target >= 0 && target <= 2 ? target : 0];
}

ExeBuilderDialog::ExeBuilderDialog(DialogContext &context, std::string names,
                                   std::string playerSwitches, ProbeResult format,
                                   qel::platform::WindowHandle owner)
    : ToolDialogModel(context, ToolDialog::Qel2Exe, Qel2ExeLayout(),
                      {kOk, kCancel, /*defaults*/ 0, 601, 602}),
      format_(format),
      owner_(owner),
      names_(std::move(names)),
      switches_(TrimmedText(playerSwitches)) {}

std::string ExeBuilderDialog::CommandLine() {
    const Launcher &launcher = TheLauncher();
    return FormatCommand(
        kCommand, {launcher.LauncherDir(), launcher.LauncherDir(),
                   PlayerProgram(format_, Context().memory.exeTarget), output_, switches_, names_,
                   Context().memory.exeOverwrite ? "/o" : "", owner_});
}

Close ExeBuilderDialog::Press(int id) {
    const std::string &folder = TheLauncher().CurrentFolder();
    if (id == kNamesBrowse)
        BrowseInput(Controls(), kNamesField,
                    format_ == ProbeResult::ZarvelVideo ? kZarvelFiles : kTaviFiles, true,
                    "Choose the input video files...", folder);
    else if (id == kOutputBrowse)
        BrowseOutput(Controls(), kOutputField, OutputKind::Exe, "Choose the output EXE filename...",
                     folder);
    else if (id == kListSwitches)
        ListPlayerSwitches();
    else
        return ToolDialogModel::Press(id);
    return Close::No;
}

std::string ExeBuilderDialog::TitleText() const {
    return std::string(Info().caption);
}

// The switch reader is not used; the state comes from the stored names, switches and run memory.
void ExeBuilderDialog::Read(SwitchReader &) {
    DialogControls &c = Controls();
    RunMemory &memory = Context().memory;
    const bool zarvel = format_ == ProbeResult::ZarvelVideo;
    c.SetText(kNamesField, names_);
    std::string rest = names_;
    // The default output comes from the first quoted video; for "a.tav" "b.tav" it is built from
    // a.tav.
    std::string output = TakeFirstQuoted(rest);
    DefaultOutputName(output, OutputKind::Exe);
    c.SetText(kOutputField, output);
    c.SetText(kSwitchesField, switches_);
    c.SetOn(kOverwrite, memory.exeOverwrite);
    // A Tavi opening resets the remembered target, so a later Zarvel opening also starts at target
    // 0.
    if (!zarvel) memory.exeTarget = 0;
    c.SetOn(kTargetOptions[memory.exeTarget >= 0 && memory.exeTarget <= 2 ? memory.exeTarget : 0],
            true);
    // These are target options 1 and 2, which only the Zarvel players offer.
    c.Enable(508, zarvel);
    c.Enable(509, zarvel);
    c.Show(kZarvelIcon, zarvel);
    c.Show(kTaviIcon, !zarvel);
}

void ExeBuilderDialog::Write(SwitchWriter &) {
    const DialogControls &c = Controls();
    output_ = c.Trimmed(kOutputField);
    // ".exe" is added only when the name has no extension. An empty output stays empty so
    // MissingNames can refuse it.
    if (!output_.empty() && !HasExtension(output_.c_str())) output_ += ".exe";
    names_ = c.Trimmed(kNamesField);
    // Even empty switches are quoted, giving "", so the command line keeps its argument positions.
    switches_ = "\"" + c.Trimmed(kSwitchesField) + "\"";
    Context().memory.exeOverwrite = c.IsOn(kOverwrite);
    Context().memory.exeTarget = SelectedTarget();
}

std::string_view ExeBuilderDialog::MissingNames() const {
    return output_.empty() || names_.empty()
               ? "No input video filename and/or output EXE filename chosen."
               : std::string_view();
}

int ExeBuilderDialog::SelectedTarget() const {
    // Option 507 is not tested, so anything other than 508 or 509 counts as target 0.
    return Controls().IsOn(508) ? 1 : Controls().IsOn(509) ? 2 : 0;
}

void ExeBuilderDialog::ListPlayerSwitches() {
    // The player is run with "/?" and this dialog's own window as owner, so it lists its switches
    // over the dialog.
    const std::string line = FormatCommand(
        kListCommand,
        {TheLauncher().LauncherDir(), PlayerProgram(format_, SelectedTarget()), Window()});
    // A player that cannot start gives an error box; Press still returns Close::No, so the dialog
    // stays open.
    if (!qel::platform::startCommandLine(line, TheLauncher().CurrentFolder()))
        ShowErrorBox("Error loading the player.");
}

void RunExeBuilder(DialogContext &context, std::string names, std::string_view playerSwitches,
                   ProbeResult format, qel::platform::WindowHandle owner) {
    // Names that are only blanks count as none.
    if (TrimmedText(names).empty()) {
        ShowErrorBox("You haven't highlighted a file.");
        return;
    }
    ExeBuilderDialog dialog(context, std::move(names), std::string(playerSwitches), format, owner);
    dialog.Open();
    if (!context.runner.Run(dialog)) return;
    context.launcher.StartFromDialog(dialog.Info(), dialog.CommandLine());
}

}  // namespace qel::launcher::dialogs
