// The browser's actions: what they start, open, ask and report.
#include <gtest/gtest.h>

#include <cerrno>

#include "fixture.h"
#include "model/command_lines.h"
#include "model/panel.h"

namespace qel::launcher {
namespace {

using Args = std::vector<std::string>;
using Lines = std::vector<Args>;
using testing::LauncherTest;

// Matches the program folder the fixture's launcher is built with, so every expected program path
// below starts with it.
constexpr std::string_view kDir = "/opt/qel/bin/";

// Builds the full path a started tool is expected to have, e.g. At("QELSIw.EXE") gives
// "/opt/qel/bin/QELSIw.EXE".
std::string At(std::string_view program) {
    return std::string(kDir) + std::string(program);
}

// Arguments fill the placeholders left to right. A missing argument expands to nothing, "%%" gives
// one percent sign and an unknown specifier such as "%q" is kept as written. In the first case the
// double blank comes from the file list starting with its own blank, and 77u fills the window
// number.
TEST(CommandLines, FormatsAreFilledInOrder) {
    EXPECT_EQ(FormatCommand(kTaviPlayerCommand, {kDir, " \"a.tav\" \"b c.tav\"", 77u}),
              "/opt/qel/bin/TaviPlay.exe  \"a.tav\" \"b c.tav\" /! /#77 ");
    EXPECT_EQ(FormatCommand(kAnalyzeCommand, {"/", "my clip.tav"}), "/QELAna.EXE \"my clip.tav\"");
    EXPECT_EQ(FormatCommand(kFileInfoCommand, {kDir, 5}), "/opt/qel/bin/QELInfo.EXE /#5 \"");
    EXPECT_EQ(FormatCommand("%sTaviPlay.exe %c%s%c %s /#%i ", {"/d/", '"', "a.tav", '"', "/x", -1}),
              "/d/TaviPlay.exe \"a.tav\" /x /#-1 ");
    EXPECT_EQ(FormatCommand("100%% %s %i%q", {"x"}), "100% x %q");
}

using Play = LauncherTest;

// Tavi files are gathered into one TaviPlay.exe line and Zarvel files into one ZarvPlw.exe line,
// in selection order. Each line ends with "/!" and the fixture's window number 4242, and the
// quotes are split away into separate arguments.
TEST_F(Play, StartsBothPlayersWithTheirOwnFiles) {
    Tavi("a.tav");
    Zarvel("b.zrv");
    Tavi("c d.tav");
    launcher_.Play("\"a.tav\" \"b.zrv\" \"c d.tav\"");
    EXPECT_EQ(Started(), (Lines{{At("TaviPlay.exe"), "a.tav", "c d.tav", "/!", "/#4242"},
                                {At("ZarvPlw.exe"), "b.zrv", "/!", "/#4242"}}));
    // Players run in the launcher's current folder, which the fixture sets to the scratch folder.
    for (const auto &s : starter_.started()) EXPECT_EQ(s.workingDir, dir_.dir().string());
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_TRUE(launcher_.TakePostedErrors().empty());

    // Without quotes the whole text is one name, so "c d.tav" is not split at its blank.
    launcher_.Play("c d.tav");  // one unquoted name with a blank
    EXPECT_EQ(Started().back(), (Args{At("TaviPlay.exe"), "c d.tav", "/!", "/#4242"}));
}

// Files that are not current-format videos are opened through the shell with the "play" verb in
// the current folder. An outdated Tavi file first shows its message and is still handed to the
// shell.
TEST_F(Play, OtherFilesGoToTheShellAndFailuresArePosted) {
    File("picture.tga");
    File("old.tav", "TAVe....");
    launcher_.Play("\"picture.tga\" \"old.tav\"");
    const auto requests = shell_.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].verb, "play");
    EXPECT_EQ(requests[0].target, "picture.tga");
    EXPECT_EQ(requests[0].directory, dir_.dir().string());
    EXPECT_EQ(requests[1].target, "old.tav");  // after the outdated-format message
    EXPECT_EQ(Boxes(), (std::vector<std::string>{std::string(kOldTaviMessage)}));
    EXPECT_TRUE(starter_.started().empty());

    // "play" failing falls back to the default verb; both failing is posted.
    shell_.answerNext(platform::ShellResult::StartFailed);
    // The four scripted answers are used in order. The first picture's "play" fails and the
    // default verb starts it; the second fails with both verbs. That adds requests 2 to 5 and
    // posts one error.
    shell_.answerNext(platform::ShellResult::Started);
    shell_.answerNext(platform::ShellResult::StartFailed);
    shell_.answerNext(platform::ShellResult::NotFound);
    launcher_.Play("\"picture.tga\" \"picture.tga\"");
    const auto again = shell_.requests();
    ASSERT_EQ(again.size(), 6u);
    EXPECT_EQ(again[2].verb, "play");
    EXPECT_EQ(again[3].verb, "");
    EXPECT_EQ(again[5].verb, "");
    // The single box is still the earlier outdated-format message, so the shell failure was queued
    // rather than shown.
    EXPECT_EQ(boxes_.shown().size(), 1u);  // not shown during the action
    EXPECT_EQ(launcher_.TakePostedErrors(), (std::vector<std::string>{"Error opening the file."}));

    // A player that can't be started is posted too.
    Tavi("a.tav");
    // ENOENT makes the next process start fail. The failure is posted and only appears as a box
    // when ShowPostedErrors runs.
    starter_.failNext(ENOENT);
    launcher_.Play("a.tav");
    launcher_.ShowPostedErrors();
    EXPECT_EQ(Boxes().back(), "Error loading the Tavi player.");
    EXPECT_EQ(boxes_.shown().back().caption, "Error");
}

// A list extension anywhere in the selection, matched without regard to case and as either "LST"
// or "list", opens the list editor instead of playing anything. The expected texts show a quoted
// pair coming out with a leading blank, while a single bare name comes out quoted without one.
TEST_F(Play, AListFileOpensTheListEditorWithTheWholeSelection) {
    launcher_.Play("\"a.tga\" \"movie.LST\"");
    launcher_.Play("movie.list");
    ASSERT_EQ(dialogs_.opened.size(), 2u);
    EXPECT_EQ(dialogs_.opened[0].dialog, ToolDialog::ListFile);
    EXPECT_EQ(dialogs_.opened[0].text, " \"a.tga\" \"movie.LST\"");
    EXPECT_EQ(dialogs_.opened[1].text, "\"movie.list\"");
    EXPECT_TRUE(starter_.started().empty());
    EXPECT_TRUE(shell_.requests().empty());
}

using AdvancedPlay = LauncherTest;

// Each case checks the box text, or that no box appears. It also checks which advanced-player
// dialog opens, with what text and which probed format. Mixed formats, non-video files, an empty
// selection and an outdated Tavi file all stop with a box and open nothing.
TEST_F(AdvancedPlay, OneFormatOpensItsPlayerDialog) {
    Tavi("a.tav");
    Tavi("b.tav");
    Zarvel("c.zrv");
    File("d.tga");
    File("old.tav", "TAVe");
    const struct {
        std::string selection;
        std::string box;  // "" for none
        std::optional<ToolDialog> dialog;
        std::string playList;
    } cases[] = {
        {"\"a.tav\" \"b.tav\"", "", ToolDialog::TaviPlay, "\"a.tav\" \"b.tav\""},
        {"c.zrv", "", ToolDialog::ZrvPlay, "\"c.zrv\""},
        {"\"a.tav\" \"c.zrv\"",
         "To play multiple files at once, highlight all Tavi files or all Zarvel files.",
         std::nullopt, ""},
        {"\"a.tav\" \"d.tga\"",
         "Advanced playback options are only available for Tavi and Zarvel files.", std::nullopt,
         ""},
        {"", "You haven't highlighted a file.", std::nullopt, ""},
        {"\"old.tav\" \"a.tav\"", std::string(kOldTaviMessage), std::nullopt, ""},
    };
    for (const auto &c : cases) {
        // A fresh recorder for each case, so the count checked below covers only that case's
        // boxes.
        platform::ScriptedMessageBoxes boxes;
        dialogs_.opened.clear();
        launcher_.AdvancedPlay(c.selection);
        ASSERT_EQ(boxes.shown().size(), c.box.empty() ? 0u : 1u) << c.selection;
        if (!c.box.empty()) {
            EXPECT_EQ(boxes.shown()[0].text, c.box);
        }
        ASSERT_EQ(dialogs_.opened.size(), c.dialog ? 1u : 0u) << c.selection;
        if (!c.dialog) continue;
        EXPECT_EQ(dialogs_.opened[0].dialog, *c.dialog);
        EXPECT_EQ(dialogs_.opened[0].text, c.playList);
        EXPECT_EQ(dialogs_.opened[0].format, *c.dialog == ToolDialog::TaviPlay
                                                 ? ProbeResult::TaviVideo
                                                 : ProbeResult::ZarvelVideo);
    }
}

// The constructor's argument text is trimmed of surrounding blanks. CommandLineArgument routes a
// Tavi file to the Tavi advanced-play dialog and a list name to the list editor. The list file
// does not exist, so no probe is needed for that route. The Tavi name is absolute because these
// launchers do not have the scratch folder as their path.
TEST_F(AdvancedPlay, TheStartUpArgumentGoesToAdvancedPlayOrTheListEditor) {
    Tavi("a.tav");
    Launcher withFile(std::string(kDir), "  \"" + dir_.path("a.tav") + "\" ", {});
    withFile.SetDialogHost(&dialogs_);
    EXPECT_EQ(withFile.ArgumentText(), "\"" + dir_.path("a.tav") + "\"");
    withFile.CommandLineArgument();
    Launcher withList(std::string(kDir), "\"/lists/movie.lst\"", {});
    withList.SetDialogHost(&dialogs_);
    withList.CommandLineArgument();
    ASSERT_EQ(dialogs_.opened.size(), 2u);
    EXPECT_EQ(dialogs_.opened[0].dialog, ToolDialog::TaviPlay);
    EXPECT_EQ(dialogs_.opened[0].text, "\"" + dir_.path("a.tav") + "\"");
    EXPECT_EQ(dialogs_.opened[1].dialog, ToolDialog::ListFile);
    EXPECT_EQ(dialogs_.opened[1].text, "\"/lists/movie.lst\"");
}

using MixInSound = LauncherTest;

// The question appears only when both Tavi and Zarvel videos are selected: Yes picks the Tavi
// mixer and No the Zarvel one. Otherwise Zarvel videos without Tavi ones pick the Zarvel mixer,
// and everything else, including an empty selection, picks the Tavi mixer. The selection is handed
// on unchanged.
TEST_F(MixInSound, AsksOnlyWhenBothFormatsAreSelected) {
    Tavi("a.tav");
    Zarvel("b.zrv");
    Zarvel("c.zrv");
    File("song.wav");
    const struct {
        std::string selection;
        int answer;  // 0: no question expected
        ToolDialog mixer;
    } cases[] = {
        {"\"a.tav\" \"b.zrv\"", platform::AnswerNo, ToolDialog::ZarvMix},
        {"\"b.zrv\" \"a.tav\"", platform::AnswerYes, ToolDialog::TaviMix},
        {"\"b.zrv\" \"c.zrv\"", 0, ToolDialog::ZarvMix},
        {"\"song.wav\" \"b.zrv\"", 0, ToolDialog::ZarvMix},
        {"\"a.tav\" \"song.wav\"", 0, ToolDialog::TaviMix},
        {"", 0, ToolDialog::TaviMix},
    };
    for (const auto &c : cases) {
        platform::ScriptedMessageBoxes boxes;
        // Only cases that expect a question script an answer, and the value 0 marks the cases that
        // don't.
        if (c.answer) boxes.answerNext(c.answer);
        dialogs_.opened.clear();
        launcher_.MixInSound(c.selection);
        ASSERT_EQ(boxes.shown().size(), c.answer ? 1u : 0u) << c.selection;
        if (c.answer) {
            EXPECT_EQ(boxes.shown()[0].text,
                      "Do you want to use the Tavi mixer (hit No for the Zarvel Mixer)?");
            EXPECT_EQ(boxes.shown()[0].caption, "Tavi or Zarvel Mixer");
        }
        ASSERT_EQ(dialogs_.opened.size(), 1u);
        EXPECT_EQ(dialogs_.opened[0].dialog, c.mixer) << c.selection;
        EXPECT_EQ(dialogs_.opened[0].text, c.selection);
    }
}

using Tools = LauncherTest;

// One QELInfo process is started per selected name, with the window switch before the name. An
// empty selection shows a box and starts nothing.
TEST_F(Tools, FileInfoStartsOneToolPerFile) {
    launcher_.FileInfo("\"a.tga\" \"b c.tga\" \"d.tga\"");
    EXPECT_EQ(Started(), (Lines{{At("QELInfo.EXE"), "/#4242", "a.tga"},
                                {At("QELInfo.EXE"), "/#4242", "b c.tga"},
                                {At("QELInfo.EXE"), "/#4242", "d.tga"}}));
    launcher_.FileInfo("");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"You haven't highlighted a file."}));

    // The first failure ends the action and is posted.
    starter_.failNext(0);
    // The scripted results are used in turn. A 0 lets x.tga start and ENOENT fails y.tga, so z.tga
    // is never tried. Both attempts are recorded, which gives 3 + 2 = 5 starts.
    starter_.failNext(ENOENT);
    launcher_.FileInfo("\"x.tga\" \"y.tga\" \"z.tga\"");
    EXPECT_EQ(Started().size(), 5u);
    EXPECT_EQ(launcher_.TakePostedErrors(), (std::vector<std::string>{"Error loading QELInfo."}));
}

// Analyze accepts exactly one current-format Tavi or Zarvel video, quoted or bare. Every other
// selection shows one box and starts nothing. The outdated file produces a single message, so the
// probe's report is not repeated.
TEST_F(Tools, AnalyzeTakesOneVideo) {
    Tavi("a b.tav");
    Zarvel("c.zrv");
    File("d.tga");
    File("old.tav", "TAVe");
    launcher_.Analyze("a b.tav");
    launcher_.Analyze("\"c.zrv\"");
    EXPECT_EQ(Started(), (Lines{{At("QELAna.EXE"), "a b.tav"}, {At("QELAna.EXE"), "c.zrv"}}));
    launcher_.Analyze("\"a b.tav\" \"c.zrv\"");
    launcher_.Analyze("d.tga");
    launcher_.Analyze("old.tav");
    launcher_.Analyze("");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "You have selected multiple files - highlight a single file or create "
                           "a list file.",
                           "You can only analyze Tavi or Zarvel video files.",
                           std::string(kOldTaviMessage), "You haven't highlighted a file."}));
    EXPECT_EQ(Started().size(), 2u);
    starter_.failNext(ENOENT);
    launcher_.Analyze("c.zrv");
    EXPECT_EQ(launcher_.TakePostedErrors(), (std::vector<std::string>{"Error loading QELAna."}));
}

// The help pages are under "share/qel/help" beside the program folder's parent: "/opt/qel/bin/"
// becomes "/opt/qel/share/qel/help". Find searches the current folder. A shell failure on a page
// is posted with the page's address in the message.
TEST_F(Tools, PanelButtonsStartFindAndOpenPages) {
    const std::string folder = dir_.dir().string();
    EXPECT_EQ(launcher_.RunPanelCommand(kSystemInfoButton, ""), Outcome::Stay);
    EXPECT_EQ(Started(), (Lines{{At("QELSIw.EXE"), "/#4242"}}));
    launcher_.RunPanelCommand(kFindFileButton, "");
    launcher_.RunPanelCommand(kHelpButton, "");
    launcher_.RunPanelCommand(kQuestionsButton, "");
    const auto requests = shell_.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].verb, "find");
    EXPECT_EQ(requests[0].target, folder);
    EXPECT_EQ(requests[1].verb, "open");
    EXPECT_EQ(requests[1].target, "file:///opt/qel/share/qel/help/tavihlp2.htm#START");
    EXPECT_EQ(requests[2].target, "file:///opt/qel/share/qel/help/tavifaq.htm");
    EXPECT_TRUE(launcher_.OpenQuestionsPage(QuestionsPage::Zarvel));
    EXPECT_EQ(shell_.requests().back().target, "file:///opt/qel/share/qel/help/zrvfaq.htm");

    launcher_.RunPanelCommand(kAboutButton, "");
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].caption, "About QEL Video Tools...");
    EXPECT_EQ(boxes_.shown()[0].flags, platform::mb::IconInformation);
    EXPECT_NE(boxes_.shown()[0].text.find("1.0f"), std::string::npos);

    shell_.answerNext(platform::ShellResult::NotFound);
    launcher_.RunPanelCommand(kHelpButton, "");
    EXPECT_EQ(launcher_.TakePostedErrors(),
              (std::vector<std::string>{"Error opening the page "
                                        "file:///opt/qel/share/qel/help/tavihlp2.htm#START: the "
                                        "file does not exist."}));
}

// Ending with the same rule at the root: the program folder "/" gives tools at "/QELSIw.EXE" and
// the help base "/share/qel/help". The launcher's own window number 9 goes into the switch.
TEST_F(Tools, ALauncherInTheRootFolderStartsToolsThere) {
    Launcher atRoot("/", "", {});
    atRoot.SetMainWindow(9);
    atRoot.SystemInfo();
    EXPECT_EQ(Started(), (Lines{{"/QELSIw.EXE", "/#9"}}));
    EXPECT_EQ(atRoot.HelpBase(), "file:///share/qel/help");
}

// These buttons pass the selection text untouched, quotes included, to their dialogs, one request
// per button in order.
TEST_F(Tools, DialogButtonsHandTheRawSelectionToTheDialogs) {
    const struct {
        int button;
        ToolDialog dialog;
    } cases[] = {
        {kTaviCompressorButton, ToolDialog::TaviComp},
        {kZarvelCompressorButton, ToolDialog::ZrvComp},
        {kConvertButton, ToolDialog::TaviConv},
        {kListFilesButton, ToolDialog::ListFile},
    };
    for (const auto &c : cases) launcher_.RunPanelCommand(c.button, "\"a.tga\" \"b.tga\"");
    ASSERT_EQ(dialogs_.opened.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(dialogs_.opened[i].dialog, cases[i].dialog);
        EXPECT_EQ(dialogs_.opened[i].text, "\"a.tga\" \"b.tga\"");
    }

    // Without a host no dialog opens.
    launcher_.SetDialogHost(nullptr);
    launcher_.RunPanelCommand(kTaviCompressorButton, "a.tga");
    EXPECT_TRUE(Boxes().empty());
}

// When the preview callback returns true, the command line is shown in a box captioned with the
// tool name and nothing starts. When it returns false, the line is split at blanks outside quotes
// and started after the working directory is changed to the current folder. A start failure from a
// dialog is shown at once rather than posted.
TEST_F(Tools, DialogStartsPreviewOrStartInTheCurrentFolder) {
    const ToolDialogInfo &info = InfoOf(ToolDialog::TaviConv);
    const std::string line = "/opt/qel/bin/TaviConv.EXE \"a.avi\" \"New_a.avi\" /z /#4242";
    bool preview = true;
    launcher_.SetPreviewRequest([&] { return preview; });
    launcher_.StartFromDialog(info, line);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, line);
    EXPECT_EQ(boxes_.shown()[0].caption, "TaviConv Command:");
    EXPECT_TRUE(starter_.started().empty());

    preview = false;
    launcher_.StartFromDialog(info, line);
    EXPECT_EQ(Started(), (Lines{{At("TaviConv.EXE"), "a.avi", "New_a.avi", "/z", "/#4242"}}));
    EXPECT_EQ(workingDirectory_.changes().back(), dir_.dir().string());

    starter_.failNext(ENOENT);
    launcher_.StartFromDialog(info, line);
    EXPECT_EQ(Boxes().back(), "Error loading the Tavi Converter.");  // at once, not posted
    EXPECT_TRUE(launcher_.TakePostedErrors().empty());
}

// The loop casts every index below kToolDialogCount to a ToolDialog, so it relies on the dialog
// values running from 0 without gaps. Each entry must report its own id and have a template name
// and help code. Qel2Exe has no switch key.
TEST(DialogIndex, EachDialogHasItsTemplateKeyAndTexts) {
    for (size_t i = 0; i < kToolDialogCount; ++i) {
        const ToolDialogInfo &info = InfoOf(ToolDialog(i));
        EXPECT_EQ(info.id, ToolDialog(i));
        EXPECT_FALSE(info.templateName.empty());
        EXPECT_FALSE(info.helpCode.empty());
    }
    EXPECT_EQ(InfoOf(ToolDialog::ZrvComp).templateName, "ZRVCOMP");
    EXPECT_EQ(InfoOf(ToolDialog::ZrvComp).switches, SwitchKey::ZarvComp);
    EXPECT_EQ(InfoOf(SwitchKey::ZarvComp).defaultValue, "/l104");
    EXPECT_EQ(InfoOf(ToolDialog::ZrvPlay).questions, QuestionsPage::Zarvel);
    EXPECT_EQ(InfoOf(ToolDialog::ListFile).helpCode, "mal");
    EXPECT_FALSE(InfoOf(ToolDialog::Qel2Exe).switches);
}

}  // namespace
}  // namespace qel::launcher
