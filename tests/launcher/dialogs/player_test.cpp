// "TAVIPLAY", "ZRVPLAY" and "QEL2EXE": the players' switches, Play that
// keeps the dialog open, the quick-play settings, and the EXE builder.
#include <cerrno>

#include "dialog_fixture.h"
#include "model/dialogs/exe_builder_dialog.h"
#include "model/dialogs/player_dialogs.h"

namespace qel::launcher::testing {
namespace {

using dialogs::ExeBuilderDialog;
using dialogs::PlayerDialog;
using Args = std::vector<std::string>;

// Tests the two player dialogs and the EXE builder that they open. Open builds a PlayerDialog on
// the fixture's context, opens it and gives it kPlayerWindow, and KeyOf picks the switch key that
// each player stores under. The table test clears the stored string, applies a Choice, cancels and
// compares the string. It then opens a fresh dialog to see the same checks and combo indexes
// restored. The other tests press buttons and read what the fixture records: started command
// lines, message boxes, profile values, and the dialogs run through runner_ with the work given to
// runner_.Next.
class Players : public DialogTest {
protected:
    static constexpr platform::WindowHandle kPlayerWindow = 6001;

    std::unique_ptr<PlayerDialog> Open(ToolDialog which,
                                       const std::string &playList = "\"a.tav\" \"b c.tav\"") {
        auto d = std::make_unique<PlayerDialog>(context_, which, playList);
        d->Open();
        d->SetWindow(kPlayerWindow);
        return d;
    }
    static SwitchKey KeyOf(ToolDialog which) {
        return which == ToolDialog::TaviPlay ? SwitchKey::TaviPlay : SwitchKey::ZarvPlay;
    }
};

// What the user does, the string stored, and what the dialog shows again.
struct Choice {
    const char *name;
    // Drives the controls of a dialog that is already open, before Cancel is pressed.
    std::function<void(DialogModel &)> act;
    // The whole expected string, including its leading blank, or empty when the dialog's defaults
    // are all that is left.
    const char *stored;
    // Controls that must be checked again in the reopened dialog.
    std::vector<int> on = {};
    // Pairs of combo id and the index that the reopened dialog must show.
    std::vector<std::pair<int, int>> indexes = {};
};

TEST_F(Players, ChoicesAreStoredAndShownAgain) {
    const struct {
        ToolDialog dialog;
        Choice choice;
    } cases[] = {
        {ToolDialog::TaviPlay,
         {"thick border, on top",
          [](DialogModel &d) { d.Click(527), d.Click(576); },
          " /i101",
          {527, 576}}},
        {ToolDialog::TaviPlay,
         {"no title bar", [](DialogModel &d) { d.Click(528); }, " /i2", {528}}},
        {ToolDialog::TaviPlay,
         {"width doubled, grayscale",
          [](DialogModel &d) { d.Choose(537, 3), d.Click(524); },
          " /a103",
          {524},
          {{537, 3}}}},
        {ToolDialog::TaviPlay,
         {"as compressed", [](DialogModel &d) { d.Choose(537, 0); }, "", {}, {{537, 0}}}},
        {ToolDialog::TaviPlay,
         {"640x480 at 32 bits",
          [](DialogModel &d) { d.Choose(509, 8), d.Choose(510, 2); },
          " /d208",
          {},
          {{509, 8}, {510, 2}}}},
        {ToolDialog::TaviPlay,
         {"loop without end", [](DialogModel &d) { d.Click(500); }, " /l", {500}}},
        {ToolDialog::TaviPlay,
         {"loop three times, 29.97 frames",
          [](DialogModel &d) {
              // Each field is typed after the check that enables it; the two values come out as
              // /l3 and /f29.97.
              d.Click(500), d.Edit(501, "3"), d.Click(502), d.Edit(503, "29.97");
          },
          " /l3 /f29.97",
          {500, 502}}},
        {ToolDialog::TaviPlay,
         {"checks",
          [](DialogModel &d) {
              for (int id : {504, 505, 506, 507, 514, 515, 517, 508, 523}) d.Click(id);
          },
          " /s /q /n /j /p /k /g /r /c",
          {504, 505, 506, 507, 514, 515, 517, 508, 523}}},
        {ToolDialog::TaviPlay,
         {"fields, keys, blitting",
          [](DialogModel &d) {
              d.Edit(519, "10"), d.Edit(522, "240"), d.Edit(512, "2");
              d.Click(529), d.Click(531), d.Choose(511, 2);
          },
          " /x10 /h240 /t2 /u5 /b2",
          {529, 531},
          {{511, 2}}}},
        {ToolDialog::ZrvPlay,
         {"standard DIBs, interlaced",
          [](DialogModel &d) { d.Choose(511, 3), d.Choose(533, 1); },
          " /v131",
          {},
          {{511, 3}, {533, 1}}}},
        {ToolDialog::ZrvPlay,
         {"no acceleration, DIBSection",
          [](DialogModel &d) { d.Click(510), d.Choose(511, 4); },
          " /v388",
          {510},
          {{511, 4}, {533, 0}}}},
        {ToolDialog::ZrvPlay,
         {"thin border, on top",
          [](DialogModel &d) { d.Click(534), d.Click(576); },
          " /i102",
          {534, 576}}},
        {ToolDialog::ZrvPlay,
         {"thick border", [](DialogModel &d) { d.Click(527); }, " /i3", {527}}},
        {ToolDialog::ZrvPlay,
         {"no title bar", [](DialogModel &d) { d.Click(528); }, " /i4", {528}}},
        {ToolDialog::ZrvPlay,
         {"combos, sound",
          [](DialogModel &d) {
              d.Choose(509, 2), d.Choose(532, 1), d.Choose(537, 3), d.Click(513), d.Click(535);
              d.Edit(512, "3");
          },
          " /z /o /t3 /d2 /r1 /a3",
          {513, 535},
          {{509, 2}, {532, 1}, {537, 3}}}},
    };
    for (const auto &[dialog, c] : cases) {
        // Clearing first makes each case start from no switches, so the expected string holds only
        // this case's choices.
        Stored(KeyOf(dialog)).clear();
        auto d = Open(dialog);
        c.act(*d);
        // Cancel stores the changes; the check after it proves this.
        EXPECT_EQ(d->Press(dialogs::kCancel), Close::Cancel) << c.name;
        EXPECT_EQ(Stored(KeyOf(dialog)), c.stored) << c.name;
        // The new dialog only has the stored string to go on, so what it shows proves the round
        // trip.
        auto again = Open(dialog);
        for (int id : c.on) EXPECT_TRUE(On(*again, id)) << c.name << " " << id;
        for (const auto &[id, index] : c.indexes) EXPECT_EQ(Index(*again, id), index) << c.name;
        EXPECT_EQ(again->Press(dialogs::kCancel), Close::Cancel);
        // Cancelling the reopened dialog without changes must leave the string alone.
        EXPECT_EQ(Stored(KeyOf(dialog)), c.stored) << c.name;
    }
}

TEST_F(Players, TheDepthFollowsTheFullScreenChoice) {
    Stored(SwitchKey::TaviPlay) = " /d208";
    auto d = Open(ToolDialog::TaviPlay);
    // The stored /d208 makes the dependent combo start enabled.
    EXPECT_TRUE(Enabled(*d, 510));
    d->Choose(509, 0);
    EXPECT_FALSE(Enabled(*d, 510));
    d->Press(dialogs::kCancel);
    // Choosing index 0 and cancelling leaves no switch at all.
    EXPECT_EQ(Stored(SwitchKey::TaviPlay), "");
    // A new dialog opened from the emptied string also shows the combo disabled.
    EXPECT_FALSE(Enabled(*Open(ToolDialog::TaviPlay), 510));

    // The loop and rate fields belong to their checks.
    EXPECT_FALSE(Enabled(*d, 501));
    // The model is still driven after Cancel and keeps answering for its controls.
    d->Click(500);
    EXPECT_TRUE(Enabled(*d, 501));
    // Only the clicked check's field is enabled; 503 stays off.
    EXPECT_FALSE(Enabled(*d, 503));
}

TEST_F(Players, DefaultsLeaveOnlyTitleBarAndBorder) {
    for (auto [dialog, style] :
         {std::pair{ToolDialog::ZrvPlay, 534}, {ToolDialog::TaviPlay, 528}}) {
        Stored(KeyOf(dialog)) = " /s";
        auto d = Open(dialog);
        d->Click(style);
        // Button 600 empties the stored string even though a switch and a style check were set
        // before it. Only the 526 mark stays on.
        d->Press(600);
        EXPECT_EQ(Stored(KeyOf(dialog)), "");
        EXPECT_TRUE(On(*d, 526));
        for (int id : {527, 528, 534}) {
            // The two players do not have the same style controls, so an id is checked only if
            // this dialog has it.
            if (d->Controls().Has(id)) {
                EXPECT_FALSE(On(*d, id)) << id;
            }
        }
        EXPECT_FALSE(On(*d, 504));
    }
}

TEST_F(Players, PlayStartsThePlayerAndTheDialogStaysOpen) {
    auto d = Open(ToolDialog::TaviPlay);
    d->Click(504);
    // OK starts the player and returns Close::No, so the same dialog can be pressed again; both
    // presses give the same command line.
    EXPECT_EQ(d->Press(dialogs::kOk), Close::No);
    EXPECT_EQ(d->Press(dialogs::kOk), Close::No);
    // The quoted list is split into one argument per name, without the quotes and keeping the
    // blank inside "b c.tav". The switch comes next and the window tag comes last.
    const Args expected = {"/opt/qel/bin/TaviPlay.exe", "a.tav", "b c.tav", "/s", "/#4242"};
    EXPECT_EQ(Started(), (std::vector<Args>{expected, expected}));

    // The quote around the list: a blank when the list begins with one.
    launcher_.SetPreviewRequest([] { return true; });
    d->Press(dialogs::kOk);
    auto zarvel = Open(ToolDialog::ZrvPlay, "old.zrv");
    zarvel->Press(dialogs::kOk);
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(boxes_.shown()[0].caption, "TaviPlay Command:");
    EXPECT_EQ(boxes_.shown()[0].text,
              "/opt/qel/bin/TaviPlay.exe  \"a.tav\" \"b c.tav\"   /s /#4242 ");
    EXPECT_EQ(boxes_.shown()[1].caption, "ZarvPlw Command:");
    // A bare name is quoted, with one blank before it. The TAVI list above already began with a
    // quote, so two blanks precede it.
    EXPECT_EQ(boxes_.shown()[1].text, "/opt/qel/bin/ZarvPlw.exe \"old.zrv\"  /#4242 ");

    launcher_.SetPreviewRequest(nullptr);
    // The next launch fails with ENOENT. The press still returns Close::No and a box names the
    // Zarvel Player.
    starter_.failNext(ENOENT);
    EXPECT_EQ(zarvel->Press(dialogs::kOk), Close::No);
    EXPECT_EQ(Boxes().back(), "Error loading the Zarvel Player.");
}

TEST_F(Players, SetAsQuickStoresTheSettingsAtOnceOnYes) {
    auto d = Open(ToolDialog::TaviPlay);
    d->Click(504);
    boxes_.answerNext(platform::AnswerNo);
    // No leaves the profile without the quick-play value.
    d->Press(604);
    EXPECT_FALSE(profile_.value(kProfileSection, "TaviQuickPlay"));
    boxes_.answerNext(platform::AnswerYes);
    // Yes writes the current switches into the profile at once and keeps them as the stored string
    // as well.
    d->Press(604);
    EXPECT_EQ(profile_.value(kProfileSection, "TaviQuickPlay"), " /s");
    EXPECT_EQ(Stored(SwitchKey::TaviPlay), " /s");
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(boxes_.shown()[0].text, dialogs::kQuickPlayQuestion);
    EXPECT_EQ(boxes_.shown()[0].caption, "Set the quick options...");
    // A Yes/No box with the question icon asks the question.
    EXPECT_EQ(boxes_.shown()[0].flags, platform::mb::YesNo | platform::mb::IconQuestion);

    auto zarvel = Open(ToolDialog::ZrvPlay);
    zarvel->Click(513);
    boxes_.answerNext(platform::AnswerYes);
    zarvel->Press(604);
    // The Zarvel player writes its own profile key.
    EXPECT_EQ(profile_.value(kProfileSection, "ZarvQuickPlay"), " /z");
}

TEST_F(Players, MakeExeNamesThePlayerOfTheFormatAndTarget) {
    auto tavi = Open(ToolDialog::TaviPlay);
    tavi->Click(504);
    // The work runs inside the next dialog that the runner shows and checks what the builder was
    // filled with; its return value is the run's result.
    runner_.Next([&](DialogModel &d) {
        EXPECT_EQ(d.Title(), "QEL Video to EXE Compiler...");
        EXPECT_EQ(Text(d, 500), "\"a.tav\" \"b c.tav\"");
        // The output is the first name of the list with .exe in place of its extension: a.tav
        // gives a.exe.
        EXPECT_EQ(Text(d, 502), "a.exe");
        // The player's switches arrive without their leading blank.
        EXPECT_EQ(Text(d, 505), "/s");
        EXPECT_TRUE(On(d, 507));
        EXPECT_FALSE(Enabled(d, 508));
        EXPECT_FALSE(Enabled(d, 509));
        EXPECT_TRUE(d.Controls().Visible(100));
        EXPECT_FALSE(d.Controls().Visible(101));
        return PressOk(d);
    });
    tavi->Press(601);
    ASSERT_EQ(Started().size(), 1u);
    // The builder gets the player, the output, the switches as one argument, each list name, and
    // then the player window 6001 that Open set.
    EXPECT_EQ(Started()[0], (Args{"/opt/qel/bin/QEL2EXE.EXE", "/opt/qel/bin/TaviPlay.exe", "a.exe",
                                  "/s", "a.tav", "b c.tav", "/#6001"}));

    auto zarvel = Open(ToolDialog::ZrvPlay, "\"old.zrv\"");
    runner_.Next([&](DialogModel &d) {
        EXPECT_TRUE(Enabled(d, 509));
        EXPECT_FALSE(d.Controls().Visible(100));
        d.Click(509);  // MS-DOS
        d.Click(504);
        d.Edit(502, "demo");
        return PressOk(d);
    });
    zarvel->Press(601);
    ASSERT_EQ(Started().size(), 2u);
    // The typed "demo" gains .exe, and no switches become an empty argument. The /o follows the
    // names here.
    EXPECT_EQ(Started()[1], (Args{"/opt/qel/bin/QEL2EXE.EXE", "/opt/qel/bin/ZarvPly.exe",
                                  "demo.exe", "", "old.zrv", "/o", "/#6001"}));

    // The flag and the target stay for the run; the main format has only
    // the first target.
    runner_.Next([&](DialogModel &d) {
        // The check and the option clicked in the last run are still set when the builder opens
        // again for Zarvel.
        EXPECT_TRUE(On(d, 509));
        EXPECT_TRUE(On(d, 504));
        return false;
    });
    zarvel->Press(601);
    runner_.Next([&](DialogModel &d) {
        EXPECT_TRUE(On(d, 507));
        return false;
    });
    tavi->Press(601);
    // After the TAVI run, the remembered target is back at index 0, while the overwrite flag stays
    // set.
    EXPECT_EQ(host_.Memory().exeTarget, 0);
    EXPECT_TRUE(host_.Memory().exeOverwrite);
}

TEST_F(Players, ExeBuilderListsThePlayersSwitchesAndNeedsItsNames) {
    ExeBuilderDialog d(context_, "\"old.zrv\"", "", ProbeResult::ZarvelVideo, 6001);
    d.Open();
    d.SetWindow(6002);
    d.Click(508);  // Windows 3.1
    // Pressing 506 returns Close::No. With the press below, it starts the player for the chosen
    // target with /? and the builder's own window 6002.
    EXPECT_EQ(d.Press(506), Close::No);
    d.Click(507);
    starter_.failNext(ENOENT);
    // The ENOENT failure still leaves this launch in Started and shows one error box.
    d.Press(506);
    EXPECT_EQ(Started(), (std::vector<Args>{{"/opt/qel/bin/ZarvPw6", "/?", "/#6002"},
                                            {"/opt/qel/bin/ZarvPlw", "/?", "/#6002"}}));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error loading the player."}));

    // A blank output counts as none.
    d.Edit(502, " ");
    EXPECT_EQ(d.Press(dialogs::kOk), Close::No);
    EXPECT_EQ(Boxes().back(), "No input video filename and/or output EXE filename chosen.");
    d.Edit(502, "x");
    d.Edit(500, "");
    // An empty input name is refused in the same way.
    EXPECT_EQ(d.Press(dialogs::kOk), Close::No);
    d.Edit(500, "old.zrv");
    // With both names given, OK closes with Close::Ok, .exe is added to "x", and the empty switch
    // string comes back as a pair of quotes.
    EXPECT_EQ(d.Press(dialogs::kOk), Close::Ok);
    EXPECT_EQ(d.Output(), "x.exe");
    EXPECT_EQ(d.PlayerSwitches(), "\"\"");

    // A blank selection is refused with a box, and no dialog is run.
    dialogs::RunExeBuilder(context_, " ", "", ProbeResult::TaviVideo, 6001);
    EXPECT_EQ(Boxes().back(), "You haven't highlighted a file.");
    EXPECT_TRUE(runner_.shown.empty());
}

}  // namespace
}  // namespace qel::launcher::testing
