// The launcher: its state for the run and what the browser's Play and the
// tool panel's buttons do. Tools are started through the platform's process
// starter, pages and files through its shell, questions and errors through
// its message boxes, so every action runs headless.
//
// Errors found while an action runs are shown at once. Failures to start a
// program or to open a file are posted: they wait until the window that
// runs the action calls ShowPostedErrors after the action has returned.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_handles.h"
#include "settings.h"
#include "tool_dialogs.h"
#include "version_check.h"

namespace qel::launcher {

inline constexpr std::string_view kLauncherTitle = "QEL Video Tools";
inline constexpr std::string_view kAboutTitle = "About QEL Video Tools...";
std::string AboutText();

// What the browser does once an action has returned.
enum class Outcome { Stay, CloseBrowser };

class Launcher {
public:
    // launcherDir: the folder of the launcher with its trailing '/'; every
    // tool's command line begins with it. argumentText: the program's
    // arguments as one text (trimmed here).
    Launcher(std::string launcherDir, std::string_view argumentText, LauncherSettings settings);

    // ---- State ----
    const std::string &LauncherDir() const { return launcherDir_; }
    const std::string &ArgumentText() const { return argumentText_; }
    // The folder the browser shows (saved as Path); relative names are taken
    // from it.
    const std::string &CurrentFolder() const { return settings_.path; }
    // Follows the browser into folder; the working directory goes along.
    void SetCurrentFolder(std::string folder);
    // The main window's handle ("/#" on the tools' command lines).
    qel::platform::WindowHandle MainWindow() const { return mainWindow_; }
    void SetMainWindow(qel::platform::WindowHandle window) { mainWindow_ = window; }
    LauncherSettings &Settings() { return settings_; }
    std::string &Switches(SwitchKey key) { return settings_.Switches(key); }
    // The web base address of the help pages (file:// of the help folder).
    const std::string &HelpBase() const { return helpBase_; }
    void SetHelpBase(std::string base) { helpBase_ = std::move(base); }

    // ---- Tool dialogs ----
    // The dialogs open through host (nullptr: they don't open).
    void SetDialogHost(DialogHost *host) { dialogs_ = host; }
    void OpenDialog(const DialogRequest &request);

    // ---- Errors shown after the current action ----
    void PostError(std::string_view text);
    std::vector<std::string> TakePostedErrors();
    void ShowPostedErrors();

    // ---- Starting tools and pages ----
    // Starts the command line in CurrentFolder without waiting; a failure
    // posts failureText. True when it started.
    bool StartTool(std::string_view commandLine, std::string_view failureText);
    // The start of a tool dialog: makes CurrentFolder the working directory,
    // then shows the command line under the dialog's preview title when a
    // preview is asked for (Shift or Ctrl held), or starts it and shows the
    // dialog's failure text at once when that fails.
    void StartFromDialog(const ToolDialogInfo &dialog, std::string_view commandLine);
    // Tells whether a preview is asked for right now (the window installs it).
    void SetPreviewRequest(std::function<bool()> asked) { previewAsked_ = std::move(asked); }
    bool OpenHelpPage(std::string_view code);
    bool OpenQuestionsPage(QuestionsPage page);

    // ---- Actions; fieldText is the browser's file-name field ----
    Outcome RunPanelCommand(int id, std::string_view fieldText);
    void Play(std::string_view fieldText);
    void AdvancedPlay(std::string_view fieldText);
    void MixInSound(std::string_view fieldText);
    void Analyze(std::string_view fieldText);
    void FileInfo(std::string_view fieldText);
    void SystemInfo();
    void FindAFile();
    void About();
    Outcome NewVersion(const Date &today);
    // The start-up argument: a list file opens the list editor, anything else
    // goes to Advanced play.
    void CommandLineArgument();
    // Asks once in a while whether to look for a newer version.
    Outcome VersionReminder(const Date &today);

private:
    Outcome OpenVersionPage(const Date &today);
    bool OpenPage(const std::string &address);

    std::string launcherDir_;
    std::string argumentText_;
    LauncherSettings settings_;
    qel::platform::WindowHandle mainWindow_ = 0;
    std::string helpBase_;
    DialogHost *dialogs_ = nullptr;
    std::function<bool()> previewAsked_;
    std::vector<std::string> posted_;
};

}  // namespace qel::launcher
