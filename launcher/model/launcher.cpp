/*
 * Carries out the launcher's panel commands. It probes the selected files, picks the tool or
 * dialog that fits their format, starts tools in the current folder, and opens help and version
 * pages. Failed starts and page openings are posted and stay queued until ShowPostedErrors shows
 * them; wrong selections are shown at once in error boxes. Dialogs open through the dialog host
 * when one is set. The version reminder and the version check share OpenVersionPage, which records
 * the check date.
 */
#include "launcher.h"

#include <cstring>
#include <utility>

#include "command_lines.h"
#include "error_box.h"
#include "help_pages.h"
#include "names.h"
#include "panel.h"
#include "platform/messages.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/shell.h"
#include "platform/working_directory.h"
#include "probe.h"
#include "qelutil_switches.h"
#include "selection.h"

namespace qel::launcher {

namespace {

namespace mb = qel::platform::mb;
using qel::platform::ShellResult;

constexpr std::string_view kNoFile = "You haven't highlighted a file.";
constexpr std::string_view kMixedFormats =
    "To play multiple files at once, highlight all Tavi files or all Zarvel files.";
constexpr std::string_view kNotPlayable =
    "Advanced playback options are only available for Tavi and Zarvel files.";
constexpr std::string_view kNotAnalyzable = "You can only analyze Tavi or Zarvel video files.";
constexpr std::string_view kMixerQuestion =
    "Do you want to use the Tavi mixer (hit No for the Zarvel Mixer)?";
constexpr std::string_view kMixerTitle = "Tavi or Zarvel Mixer";

// This is the same trimming as TrimmedText: Trim works in place, and the resize cuts the string at
// the terminator it leaves.
std::string Trimmed(std::string text) {
    Trim(text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}

}  // namespace

std::string AboutText() {
    return "QEL Video Tools, version " + std::string(kVersionText) +
           "\n\nA file browser for making, playing, mixing and analysing Tavi and Zarvel "
           "videos.\nSelect files, then press a tool's button; \"&Help\" describes each tool.";
}

Launcher::Launcher(std::string launcherDir, std::string_view argumentText,
                   LauncherSettings settings)
    : launcherDir_(std::move(launcherDir)),
      argumentText_(Trimmed(std::string(argumentText))),
      settings_(std::move(settings)),
      helpBase_(HelpBaseAddress(launcherDir_)) {}

void Launcher::SetCurrentFolder(std::string folder) {
    settings_.path = std::move(folder);
    // An empty folder is stored but leaves the working directory as it is.
    if (!settings_.path.empty()) qel::platform::changeWorkingDirectory(settings_.path);
}

void Launcher::OpenDialog(const DialogRequest &request) {
    // Without a host the request is dropped silently.
    if (dialogs_) dialogs_->Open(*this, request);
}

void Launcher::PostError(std::string_view text) {
    posted_.emplace_back(text);
}

std::vector<std::string> Launcher::TakePostedErrors() {
    // exchange hands over the queue and leaves it empty, so each error is shown only once.
    return std::exchange(posted_, {});
}

void Launcher::ShowPostedErrors() {
    for (const std::string &text : TakePostedErrors()) ShowErrorBox(text);
}

bool Launcher::StartTool(std::string_view commandLine, std::string_view failureText) {
    // The failure text is posted, not shown, so it appears with the next ShowPostedErrors.
    if (qel::platform::startCommandLine(commandLine, CurrentFolder())) return true;
    PostError(failureText);
    return false;
}

void Launcher::StartFromDialog(const ToolDialogInfo &dialog, std::string_view commandLine) {
    // The working directory follows the current folder before the start, as in SetCurrentFolder.
    if (!CurrentFolder().empty()) qel::platform::changeWorkingDirectory(CurrentFolder());
    // When a preview callback is set and answers true, the command line is only shown in a box and
    // not started.
    if (previewAsked_ && previewAsked_()) {
        qel::platform::showMessage(commandLine, dialog.previewTitle, mb::Ok | mb::IconInformation);
        return;
    }
    // Unlike StartTool, a failure here is shown at once.
    if (!qel::platform::startCommandLine(commandLine, CurrentFolder()))
        ShowErrorBox(dialog.startFailure);
}

bool Launcher::OpenPage(const std::string &address) {
    const ShellResult result = qel::platform::shellExecute("open", address, {});
    if (result == ShellResult::Started) return true;
    PostError("Error opening the page " + address + ": " +
              std::string(qel::platform::describe(result)) + ".");
    return false;
}

bool Launcher::OpenHelpPage(std::string_view code) {
    return OpenPage(HelpPageAddress(helpBase_, code));
}

bool Launcher::OpenQuestionsPage(QuestionsPage page) {
    return OpenPage(QuestionsPageAddress(helpBase_, page));
}

Outcome Launcher::RunPanelCommand(int id, std::string_view fieldText) {
    const std::string text(fieldText);
    switch (id) {
        case kTaviCompressorButton:
            OpenDialog({ToolDialog::TaviComp, text});
            break;
        case kZarvelCompressorButton:
            OpenDialog({ToolDialog::ZrvComp, text});
            break;
        case kConvertButton:
            OpenDialog({ToolDialog::TaviConv, text});
            break;
        case kListFilesButton:
            OpenDialog({ToolDialog::ListFile, text});
            break;
        case kAdvancedPlayButton:
            AdvancedPlay(text);
            break;
        case kMixInSoundButton:
            MixInSound(text);
            break;
        case kAnalyzeButton:
            Analyze(text);
            break;
        case kFileInfoButton:
            FileInfo(text);
            break;
        case kSystemInfoButton:
            SystemInfo();
            break;
        case kFindFileButton:
            FindAFile();
            break;
        case kHelpButton:
            OpenHelpPage("lp2");
            break;
        case kQuestionsButton:
            OpenQuestionsPage(QuestionsPage::Tavi);
            break;
        case kAboutButton:
        case kAboutCommand:
            About();
            break;
        // Only this command can ask to close the browser; any other id, known or not, leaves it
        // open.
        case kNewVersionButton:
            return NewVersion(Today());
        default:
            break;
    }
    return Outcome::Stay;
}

void Launcher::Play(std::string_view fieldText) {
    std::string text = NormaliseSelection(fieldText);
    if (HasListExtension(text)) {
        OpenDialog({ToolDialog::ListFile, text});
        return;
    }
    std::string taviList, zarvelList;
    for (std::string name = TakeFirstQuoted(text); !name.empty(); name = TakeFirstQuoted(text)) {
        // Tavi and Zarvel videos are gathered per format, so one player starts for each format.
        // Any other file goes to the shell's "play" action, then to its default action, and an
        // error is posted only when both fail.
        switch (ProbeVideo(QuotedEntry(name), CurrentFolder())) {
            case ProbeResult::TaviVideo:
                taviList += QuotedEntry(name);
                break;
            case ProbeResult::ZarvelVideo:
                zarvelList += QuotedEntry(name);
                break;
            default:
                if (qel::platform::shellExecute("play", name, CurrentFolder()) !=
                        ShellResult::Started &&
                    qel::platform::shellExecute("", name, CurrentFolder()) != ShellResult::Started)
                    PostError("Error opening the file.");
        }
    }
    if (!taviList.empty())
        StartTool(FormatCommand(kTaviPlayerCommand, {launcherDir_, taviList, mainWindow_}),
                  kTaviPlayerFailure);
    if (!zarvelList.empty())
        StartTool(FormatCommand(kZarvelPlayerCommand, {launcherDir_, zarvelList, mainWindow_}),
                  kZarvelPlayerFailure);
}

void Launcher::AdvancedPlay(std::string_view fieldText) {
    std::string text = NormaliseSelection(fieldText);
    ProbeResult format = ProbeResult::NotVideo;
    bool first = true;
    std::string playList;
    for (std::string name = TakeFirstQuoted(text); !name.empty(); name = TakeFirstQuoted(text)) {
        const ProbeResult result = ProbeVideo(QuotedEntry(name), CurrentFolder());
        // The first file's format becomes the one every later file must match.
        if (first) format = result;
        first = false;
        // An old Tavi video ends the command without a box of its own here.
        if (result == ProbeResult::OldTaviVideo) return;
        if (result == ProbeResult::NotVideo) {
            ShowErrorBox(kNotPlayable);
            return;
        }
        if (result != format) {
            ShowErrorBox(kMixedFormats);
            return;
        }
        playList += QuotedEntry(name);
    }
    playList = Trimmed(playList);
    // An empty selection leaves the list empty and is reported as no file highlighted.
    if (playList.empty()) {
        ShowErrorBox(kNoFile);
        return;
    }
    const ToolDialog player =
        format == ProbeResult::TaviVideo ? ToolDialog::TaviPlay : ToolDialog::ZrvPlay;
    OpenDialog({player, playList, format});
}

void Launcher::MixInSound(std::string_view fieldText) {
    bool anyTavi = false, anyZarvel = false;
    std::string name;
    for (std::optional<std::string_view> rest = NextName(name, fieldText); !name.empty();
         rest = NextName(name, rest)) {
        const ProbeResult result = ProbeVideo(QuotedEntry(name), CurrentFolder());
        anyTavi = anyTavi || result == ProbeResult::TaviVideo;
        anyZarvel = anyZarvel || result == ProbeResult::ZarvelVideo;
    }
    // The Zarvel mixer is used when some file is Zarvel and either none is Tavi or the user
    // answers No. With only Tavi files, or no videos at all, the Tavi mixer opens without a
    // question. The field text goes to the dialog unchanged.
    const bool zarvelMixer = anyZarvel && (!anyTavi || !AskYesNo(kMixerQuestion, kMixerTitle));
    OpenDialog({zarvelMixer ? ToolDialog::ZarvMix : ToolDialog::TaviMix, std::string(fieldText)});
}

void Launcher::Analyze(std::string_view fieldText) {
    const std::optional<std::string> name = RequireSingleName(fieldText);
    // When RequireSingleName gives nothing, the command ends here.
    if (!name) return;
    switch (ProbeVideo(QuotedEntry(*name), CurrentFolder())) {
        case ProbeResult::OldTaviVideo:
            return;
        case ProbeResult::NotVideo:
            ShowErrorBox(kNotAnalyzable);
            return;
        default:
            StartTool(FormatCommand(kAnalyzeCommand, {launcherDir_, *name}), kAnalyzeFailure);
    }
}

void Launcher::FileInfo(std::string_view fieldText) {
    if (fieldText.empty()) {
        ShowErrorBox(kNoFile);
        return;
    }
    const std::string command = FormatCommand(kFileInfoCommand, {launcherDir_, mainWindow_});
    std::string name;
    for (std::optional<std::string_view> rest = NextName(name, fieldText); !name.empty();
         rest = NextName(name, rest)) {
        // One process starts per name, each closed by the quote appended here. The loop stops at
        // the first start that fails, so at most one failure is posted.
        if (!StartTool(command + name + "\"", kFileInfoFailure)) return;
    }
}

void Launcher::SystemInfo() {
    StartTool(FormatCommand(kSystemInfoCommand, {launcherDir_, mainWindow_}), kSystemInfoFailure);
}

void Launcher::FindAFile() {
    const ShellResult result = qel::platform::shellExecute("find", CurrentFolder(), {});
    if (result != ShellResult::Started) PostError("Error opening the folder.");
}

void Launcher::About() {
    qel::platform::showMessage(AboutText(), kAboutTitle, mb::Ok | mb::IconInformation);
}

Outcome Launcher::NewVersion(const Date &today) {
    if (!AskYesNo(kNewVersionQuestion, kVersionQuestionTitle)) return Outcome::Stay;
    return OpenVersionPage(today);
}

Outcome Launcher::OpenVersionPage(const Date &today) {
    // The check date is written only when the page opened, and only then is the browser asked to
    // close.
    if (!OpenPage(VersionPageAddress(helpBase_))) return Outcome::Stay;
    WriteSetting(kLastVersionCheckDateKey, FormatDate(today));
    return Outcome::CloseBrowser;
}

void Launcher::CommandLineArgument() {
    if (argumentText_.empty()) return;
    // A list file opens the list editor; anything else goes through AdvancedPlay, which reports
    // wrong selections.
    if (HasListExtension(argumentText_))
        OpenDialog({ToolDialog::ListFile, argumentText_});
    else
        AdvancedPlay(argumentText_);
}

Outcome Launcher::VersionReminder(const Date &today) {
    const std::string lastCheck =
        qel::platform::profileString(kProfileSection, kLastVersionCheckDateKey, kReleaseDate, 15);
    if (!ReminderDue(today, lastCheck)) return Outcome::Stay;
    // The date is recorded before asking, so answering No also waits until the reminder is next
    // due.
    WriteSetting(kLastVersionCheckDateKey, FormatDate(today));
    if (!AskYesNo(kReminderQuestion, kVersionQuestionTitle)) return Outcome::Stay;
    return OpenVersionPage(today);
}

}  // namespace qel::launcher
