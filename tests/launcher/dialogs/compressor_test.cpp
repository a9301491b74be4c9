// "TAVICOMP" and "ZRVCOMP": reading stored switch strings into the
// controls, writing them back in order, the output name, the hint file and
// the compressor's command line.
#include <cerrno>
#include <fstream>
#include <sstream>

#include "dialog_fixture.h"
#include "model/dialogs/compressor_dialogs.h"
#include "model/dialogs/tool_dialog_model.h"
#include "model/panel.h"

namespace qel::launcher::testing {
namespace {

using dialogs::CompressorDialog;
using Args = std::vector<std::string>;

// Fixture for the Tavi and Zarvel compressor dialogs. Tests either build a CompressorDialog
// directly through context_, or go through launcher_.RunPanelCommand, where runner_ plays the
// queued steps in place of showing a window.
class Compressors : public DialogTest {
protected:
    std::unique_ptr<CompressorDialog> Open(ToolDialog dialog,
                                           const std::string &input = "clip.avi") {
        // Open fills the controls from the string stored under the dialog's switch key, so
        // Stored(...) must be set before this call. With the default input "clip.avi", the output
        // field starts as "clip.tav" or "clip.zrv".
        auto d = CompressorDialog::Make(context_, dialog, input);
        d->Open();
        return d;
    }

    // The fields that options and "Compress audio:" enable follow them.
    static void ExpectEnablingFollowsTheChecks(const DialogModel &d, const std::string &label) {
        // Each pair is (check, field) and the field's enabled state must match the check. 587
        // governs both 511 and 559. The helper runs after every opening, so no stored string may
        // leave a field live beside an unchecked box.
        for (auto [control, field] :
             {std::pair{503, 506}, {504, 507}, {523, 525}, {524, 526}, {587, 511}, {587, 559}})
            EXPECT_EQ(Enabled(d, field), On(d, control)) << label << " field " << field;
    }
};

TEST_F(Compressors, EmptyTaviCompOpensWithTheDefaultsAndStoresThemInOrder) {
    auto d = Open(ToolDialog::TaviComp);
    EXPECT_EQ(d->Title(), "Tavi Compressor - clip.avi ...");
    EXPECT_EQ(Text(*d, 500), "clip.tav");
    EXPECT_TRUE(On(*d, 503));
    EXPECT_EQ(Text(*d, 506), "250000");
    EXPECT_TRUE(On(*d, 523));
    EXPECT_EQ(Text(*d, 525), "3.0");
    EXPECT_TRUE(On(*d, 587));
    EXPECT_EQ(Text(*d, 511), "4");
    EXPECT_EQ(Text(*d, 508), "8");
    EXPECT_EQ(Text(*d, 512), "8");
    EXPECT_EQ(Text(*d, 527), "3");
    EXPECT_EQ(Index(*d, 513), 0);
    EXPECT_EQ(d->Controls().State(513).items[0], "No scaling");
    for (int box : {561, 562, 563, 564}) EXPECT_FALSE(On(*d, box)) << box;
    ExpectEnablingFollowsTheChecks(*d, "empty");

    EXPECT_TRUE(PressOk(*d));
    // Each switch is written with its own leading space, in the order /d, /m, /l, /p, /n, /g. So
    // the defaults 250000, 3.0 and 4 read earlier come back as " /d250000 /m3.0 /l4", and 508's
    // "8" becomes /p8; a later test edits 508 to get /p12.
    EXPECT_EQ(Stored(SwitchKey::TaviComp), " /d250000 /m3.0 /l4 /p8 /n8 /g3");
    // Input and output are each quoted and separated by one space.
    EXPECT_EQ(d->NamesArgument(), "\"clip.avi\" \"clip.tav\"");
}

// Each case gives the stored string, the checks expected on and off, the field texts, and the
// index of the scaling list 513.
TEST_F(Compressors, TaviCompReadsEachSwitchIntoItsControls) {
    const struct {
        const char *stored;
        std::vector<int> on, off;
        std::vector<std::pair<int, std::string>> texts;
        int scaling;
    } cases[] = {
        {" /d75", {504}, {503}, {{507, "75"}}, 0},
        {" /d200", {504}, {503}, {{507, "200"}}, 0},
        {" /d201", {503}, {504}, {{506, "201"}}, 0},
        {" /m12", {524}, {523}, {{526, "12"}}, 0},
        {" /m2.5", {523}, {524}, {{525, "2.5"}}, 0},
        {" /m10", {523}, {524}, {{525, "10.0"}}, 0},
        {" /m45;2", {524}, {523}, {{526, "22"}}, 0},
        {" /z1102", {571, 572}, {}, {}, 2},
        {" /z7", {}, {571, 572}, {}, 0},
        {" /z105", {571}, {572}, {}, 5},
        {" /l-1", {}, {587}, {}, 0},
        {" /l0", {587}, {}, {{511, "0"}}, 0},
        {" /b8", {561}, {562, 563, 564}, {}, 0},
        {" /b16 /c2", {564}, {561, 562, 563}, {}, 0},
        {" /c2", {562}, {561, 563, 564}, {}, 0},
        {" /b12 /c1", {}, {561, 562, 563, 564}, {}, 0},
        {" /O /P2 /F25 /x4", {502}, {}, {{508, "2"}, {509, "25"}, {517, "4"}}, 0},
    };
    // The cases pin the split points. /d75 and /d200 go to 504/507 but /d201 goes to 503/506, so
    // 200 is the last value on the 504 side. /m2.5 and /m10 stay with 523/525, shown with one
    // decimal ("10.0"), while /m12 moves to 524/526. /z1102 sets 571, 572 and index 2; /z105 sets
    // only 571 and index 5; /z7 sets neither. Upper-case /O and /P2 read like /o and /p.
    for (const auto &c : cases) {
        Stored(SwitchKey::TaviComp) = c.stored;
        auto d = Open(ToolDialog::TaviComp);
        // The checks are tested both ways, because the radio-like boxes must clear their partners
        // as well as set themselves.
        for (int id : c.on) EXPECT_TRUE(On(*d, id)) << c.stored << " " << id;
        for (int id : c.off) EXPECT_FALSE(On(*d, id)) << c.stored << " " << id;
        for (const auto &[id, text] : c.texts) EXPECT_EQ(Text(*d, id), text) << c.stored;
        EXPECT_EQ(Index(*d, 513), c.scaling) << c.stored;
        ExpectEnablingFollowsTheChecks(*d, c.stored);
    }
}

// Cancel also writes the switches back, as the entry test shows. With untouched controls the
// rewritten string must match byte for byte, so each string here is already in the order the
// dialog writes it, and every switch read is also written.
TEST_F(Compressors, StoredStringsComeBackAsTheyWereWritten) {
    const struct {
        ToolDialog dialog;
        SwitchKey key;
        const char *stored;
    } cases[] = {
        {ToolDialog::TaviComp, SwitchKey::TaviComp, " /d250000 /m2.5 /l4 /p8 /n8 /g3"},
        {ToolDialog::TaviComp, SwitchKey::TaviComp,
         " /d75 /m12 /o /l-1 /p4 /n0 /g16 /f29.97 /a15 /j40 /k100 /z1105 /x8 /y16 /w320 /h240"
         " /s10 /e99 /r22050 /b16 /c1"},
        {ToolDialog::ZrvComp, SwitchKey::ZarvComp, " /n250000 /m3.0 /l104 /v8"},
        {ToolDialog::ZrvComp, SwitchKey::ZarvComp,
         " /n0 /m500000 /o /l-1 /v2 /f25 /a12 /j30 /k50 /z2 /x1 /y2 /w3 /h4 /s5 /e6 /r11025"
         " /b8 /c2 /q200 /i10 /$5 /u30 /&pal.bmp /d1 /t2 /p1"},
        {ToolDialog::ZrvComp, SwitchKey::ZarvComp, " /n150 /m3.0 /l7 /v8 /z1 /d2 /t1 /p2"},
    };
    for (const auto &c : cases) {
        Stored(c.key) = c.stored;
        auto d = Open(c.dialog);
        // Close::Cancel is returned, not Close::No, so these strings pass the length check that
        // can refuse a close.
        EXPECT_EQ(d->Press(dialogs::kCancel), Close::Cancel);
        EXPECT_EQ(Stored(c.key), c.stored);
    }
}

// "/l104" has no leading space, unlike the strings the dialog writes; the defaults test shows it
// is the Zarvel tool's own default string. Level 104 reads as 576 on with 511 "4". The empty
// string gives 576 off with 511 "0".
TEST_F(Compressors, ZrvCompReadsItsOwnSwitches) {
    const struct {
        const char *stored;
        std::vector<int> on, off;
        std::vector<std::pair<int, std::string>> texts;
    } cases[] = {
        {"/l104", {587, 576, 503}, {}, {{511, "4"}, {506, "250000"}, {508, "8"}}},
        {"", {587}, {576}, {{511, "0"}}},
        {" /l-1", {}, {587}, {}},
        {" /n0", {505}, {503, 504}, {}},
        {" /n150", {504}, {503, 505}, {{507, "150"}}},
        {" /n300", {503}, {504, 505}, {{506, "300"}}},
        {" /z1", {513}, {514}, {}},
        {" /z2", {514}, {513}, {}},
        {" /z3", {}, {513, 514}, {}},
        {" /& pal.bmp", {583}, {584}, {{585, ""}}},
        {" /&\"my pal.bmp\"", {584}, {583}, {{585, "my pal.bmp"}}},
        {" /d2 /t1 /p2", {538, 541, 546}, {536, 537, 540, 542, 544, 545}, {}},
        {" /d5", {}, {536, 537, 538}, {}},
    };
    for (const auto &c : cases) {
        Stored(SwitchKey::ZarvComp) = c.stored;
        auto d = Open(ToolDialog::ZrvComp);
        for (int id : c.on) EXPECT_TRUE(On(*d, id)) << c.stored << " " << id;
        for (int id : c.off) EXPECT_FALSE(On(*d, id)) << c.stored << " " << id;
        for (const auto &[id, text] : c.texts) EXPECT_EQ(Text(*d, id), text) << c.stored;
        EXPECT_EQ(Enabled(*d, 506), On(*d, 503)) << c.stored;
        EXPECT_EQ(Enabled(*d, 507), On(*d, 504)) << c.stored;
        EXPECT_EQ(Enabled(*d, 592), On(*d, 587)) << c.stored;
        // 576 stays enabled whatever the stored string, even when 587 is off.
        EXPECT_TRUE(Enabled(*d, 576)) << c.stored;
        // "Ring frame?" stands for no switch and is not offered.
        EXPECT_FALSE(Enabled(*d, 588));
    }
}

TEST_F(Compressors, ClicksFollowTheSetsAndTheAudioCheck) {
    Stored(SwitchKey::ZarvComp) = "/l104";
    auto d = Open(ToolDialog::ZrvComp);
    // Clicking a member of a set clears the others in it: 505 then 504 leaves only 504. Clicking a
    // checked 562/564-style box again turns it off, so none need stay on.
    d->Click(505);  // losslessly: neither rate field
    EXPECT_FALSE(Enabled(*d, 506));
    EXPECT_FALSE(Enabled(*d, 507));
    d->Click(504);
    EXPECT_TRUE(Enabled(*d, 507));
    EXPECT_FALSE(On(*d, 505));
    d->Click(562);
    d->Click(564);
    EXPECT_FALSE(On(*d, 562));
    EXPECT_TRUE(On(*d, 564));
    d->Click(564);  // all may be off
    EXPECT_FALSE(On(*d, 564));
    d->Click(513);
    d->Click(514);
    EXPECT_FALSE(On(*d, 513));

    // Without audio: the level (and its captions) greyed, " /l-1" stored,
    // and so it opens again.
    d->Click(587);
    // Unchecking 587 greys the level and its captions together.
    for (int id : {511, 559, 561, 590, 591, 592}) EXPECT_FALSE(Enabled(*d, id)) << id;
    d->Edit(507, "50");
    EXPECT_TRUE(PressOk(*d));
    // 507's "50" becomes /n50 because 504 was clicked, and /z2 comes from 514, which was clicked
    // after 513.
    EXPECT_EQ(Stored(SwitchKey::ZarvComp), " /n50 /m3.0 /l-1 /v8 /z2");
    auto again = Open(ToolDialog::ZrvComp);
    EXPECT_FALSE(On(*again, 587));
    EXPECT_FALSE(Enabled(*again, 511));

    // Back on with an empty level: 4, plus 100 with Tavi Audio compression.
    again->Click(587);
    // An empty level with 576 off is stored as /l4. After /l-1 was stored, 576 reopens off, which
    // is why this gives /l4 rather than /l104.
    again->Edit(511, "");
    EXPECT_TRUE(PressOk(*again));
    EXPECT_EQ(Stored(SwitchKey::ZarvComp), " /n50 /m3.0 /l4 /v8 /z2");
    auto third = Open(ToolDialog::ZrvComp);
    // 576 is off after reopening from " /l4", so this click turns it on, and the empty level
    // becomes 4 + 100 = /l104.
    third->Click(576);
    third->Edit(511, "");
    EXPECT_TRUE(PressOk(*third));
    EXPECT_EQ(Stored(SwitchKey::ZarvComp), " /n50 /m3.0 /l104 /v8 /z2");

    Stored(SwitchKey::TaviComp).clear();
    auto tavi = Open(ToolDialog::TaviComp);
    tavi->Click(587);
    EXPECT_TRUE(PressOk(*tavi));
    // For Tavi, unchecking 587 replaces /l4 with /l-1 in the same slot; the other defaults are
    // unchanged.
    EXPECT_EQ(Stored(SwitchKey::TaviComp), " /d250000 /m3.0 /l-1 /p8 /n8 /g3");
    auto reopened = Open(ToolDialog::TaviComp);
    EXPECT_FALSE(On(*reopened, 587));
    EXPECT_FALSE(Enabled(*reopened, 511));
}

// The output is trimmed. An extension is added only when the name has none, and an existing one is
// kept even if it belongs to the other format ("out.avi", "out.TAV"). A dot in a directory name
// ("dir.v2") does not count.
TEST_F(Compressors, OkNeedsAnOutputAndGivesItTheFormatsExtension) {
    const struct {
        ToolDialog dialog;
        const char *typed;
        const char *output;
    } cases[] = {
        {ToolDialog::TaviComp, "out", "out.tav"},
        {ToolDialog::TaviComp, "  out.avi ", "out.avi"},
        {ToolDialog::TaviComp, "dir.v2/out", "dir.v2/out.tav"},
        {ToolDialog::ZrvComp, "out", "out.zrv"},
        {ToolDialog::ZrvComp, "out.TAV", "out.TAV"},
    };
    for (const auto &c : cases) {
        auto d = Open(c.dialog);
        d->Edit(500, "  ");
        // A blank output refuses OK with a box and leaves the dialog open. Each case triggers this
        // once, so the box count equals the case count.
        EXPECT_EQ(d->Press(dialogs::kOk), Close::No);
        d->Edit(500, c.typed);
        EXPECT_TRUE(PressOk(*d));
        EXPECT_EQ(d->Output(), c.output);
    }
    ASSERT_EQ(boxes_.shown().size(), std::size(cases));
    EXPECT_EQ(boxes_.shown()[0].text, "No output filename chosen.");
    EXPECT_EQ(boxes_.shown()[0].caption, "Error");
}

TEST_F(Compressors, SettingsTooLongForTheProfileAreRefusedNotCut) {
    Stored(SwitchKey::TaviComp) = " /d100";
    auto d = Open(ToolDialog::TaviComp);
    d->Edit(509, std::string(230, '9'));
    // The length is 31 switch characters (" /d100 /m3.0 /l4 /p8 /n8 /g3 /f") + 230 = 261, which is
    // over 255.
    const std::string expected = " /d100 /m3.0 /l4 /p8 /n8 /g3 /f" + std::string(230, '9');
    EXPECT_EQ(d->Press(dialogs::kOk), Close::No);
    // Cancel writes too, so it is refused the same way. That gives two boxes, and the stored "
    // /d100" stays.
    EXPECT_EQ(d->Press(dialogs::kCancel), Close::No);
    EXPECT_EQ(Stored(SwitchKey::TaviComp), " /d100");
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0], dialogs::SwitchTextTooLongMessage(expected.size()));

    // 31 + 224 = 255, exactly the limit, so it is accepted.
    d->Edit(509, std::string(224, '9'));  // 255 characters in all: kept
    EXPECT_TRUE(PressOk(*d));
    EXPECT_EQ(Stored(SwitchKey::TaviComp).size(), 255u);
}

TEST_F(Compressors, DefaultsRestoreTheToolsStringAndForgetTheHints) {
    host_.Memory().zarvelHints = "0 10 50000";
    Stored(SwitchKey::ZarvComp) = " /n0 /z1 /b8 /c1 /l3";
    auto d = Open(ToolDialog::ZrvComp);
    EXPECT_EQ(Text(*d, 521), "0 10 50000");
    // 600 (defaults) writes the tool's default "/l104" at once, clears field 521 and the
    // remembered hints, and re-reads the controls from the new string.
    d->Press(600);
    EXPECT_EQ(Stored(SwitchKey::ZarvComp), "/l104");
    EXPECT_EQ(Text(*d, 521), "");
    EXPECT_EQ(host_.Memory().zarvelHints, "");
    for (int id : {504, 505, 513, 514, 561}) EXPECT_FALSE(On(*d, id)) << id;
    EXPECT_TRUE(On(*d, 503));
    EXPECT_TRUE(On(*d, 576));
    EXPECT_EQ(Text(*d, 511), "4");

    Stored(SwitchKey::TaviComp) = " /d50 /b16";
    auto tavi = Open(ToolDialog::TaviComp);
    tavi->Press(600);
    // Tavi's default string is empty, so the controls come back to the same values as an empty
    // first opening.
    EXPECT_EQ(Stored(SwitchKey::TaviComp), "");
    EXPECT_TRUE(On(*tavi, 503));
    EXPECT_FALSE(On(*tavi, 504));
    EXPECT_FALSE(On(*tavi, 563));
}

TEST_F(Compressors, HelpAndQuestionsOpenTheFormatsPages) {
    auto d = Open(ToolDialog::ZrvComp);
    // 601 and 602 each send one request to the shell, for pages under HelpBase.
    d->Press(601);
    d->Press(602);
    ASSERT_EQ(shell_.requests().size(), 2u);
    EXPECT_EQ(shell_.requests()[0].target, launcher_.HelpBase() + "/tavihcws.htm#START");
    EXPECT_EQ(shell_.requests()[1].target, launcher_.HelpBase() + "/zrvfaq.htm");
}

TEST_F(Compressors, BrowseStartsFromTheOutputWithoutItsExtension) {
    auto d = Open(ToolDialog::TaviComp);
    chooser_.answerNext({dir_.path("chosen.tav")});
    d->Press(501);
    EXPECT_EQ(Text(*d, 500), dir_.path("chosen.tav"));
    // A cancelled chooser leaves the field untouched, and the next request starts from the chosen
    // path.
    chooser_.answerNext({});  // cancelled: the field stays
    d->Press(501);
    EXPECT_EQ(Text(*d, 500), dir_.path("chosen.tav"));
    ASSERT_EQ(chooser_.requests().size(), 2u);
    // The first request starts from the output field as it stood, "clip.tav".
    EXPECT_EQ(chooser_.requests()[0].name, "clip.tav");
    EXPECT_EQ(chooser_.requests()[0].title, "Choose the output Tavi filename...");
    EXPECT_EQ(chooser_.requests()[1].name, dir_.path("chosen.tav"));
}

TEST_F(Compressors, EntryStartsTheCompressorWithTheNamesAndTheSwitches) {
    File("clip.avi");
    // The first OK with an empty output shows a box and stays open; the second, with "new", is
    // accepted as "new.tav".
    runner_.Next([&](DialogModel &d) {
        d.Edit(500, "");
        EXPECT_FALSE(PressOk(d));
        d.Edit(500, "new");
        return PressOk(d);
    });
    launcher_.RunPanelCommand(kTaviCompressorButton, "clip.avi");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"No output filename chosen."}));
    // Arguments run: program, input, output, each stored switch split on spaces, then "/#4242"
    // last.
    EXPECT_EQ(Started(),
              (std::vector<Args>{{"/opt/qel/bin/Tavi.EXE", "clip.avi", "new.tav", "/d250000",
                                  "/m3.0", "/l4", "/p8", "/n8", "/g3", "/#4242"}}));
    EXPECT_EQ(starter_.started()[0].workingDir, dir_.dir().string());

    // Shift or Ctrl held: the command line is shown and nothing starts.
    Stored(SwitchKey::ZarvComp) = "/l104";
    // While the preview request returns true, each run shows the command line in an information
    // box and starts nothing. The three entries in runner_.shown are the first run plus the two
    // previews.
    launcher_.SetPreviewRequest([] { return true; });
    const struct {
        int button;
        const char *caption, *command;
    } previews[] = {
        {kTaviCompressorButton, "Tavi Command:",
         "/opt/qel/bin/Tavi.EXE \"clip.avi\" \"clip.tav\"  /d250000 /m3.0 /l4 /p8 /n8 /g3  /#4242"},
        {kZarvelCompressorButton, "Zarvel Command:",
         "/opt/qel/bin/Zarv.EXE \"clip.avi\" \"clip.zrv\"  /n250000 /m3.0 /l104 /v8  /#4242"},
    };
    for (const auto &p : previews) {
        runner_.Next(PressOk);
        launcher_.RunPanelCommand(p.button, "clip.avi");
        ASSERT_FALSE(boxes_.shown().empty());
        EXPECT_EQ(boxes_.shown().back().caption, p.caption);
        EXPECT_EQ(boxes_.shown().back().text, p.command);
        EXPECT_EQ(boxes_.shown().back().flags, platform::mb::Ok | platform::mb::IconInformation);
    }
    // Three boxes: the empty-output error and the two previews.
    EXPECT_EQ(boxes_.shown().size(), 3u);
    EXPECT_EQ(starter_.started().size(), 1u);
    EXPECT_EQ(runner_.shown, (std::vector<std::string>{"TAVICOMP", "TAVICOMP", "ZRVCOMP"}));

    // Cancel starts nothing and keeps the changes.
    launcher_.SetPreviewRequest(nullptr);
    runner_.Next([&](DialogModel &d) {
        d.Click(502);
        d.Edit(508, "12");
        // The runner step returns false because Cancel closes as Close::Cancel. Nothing starts,
        // yet 502's /o and 508's /p12 are stored.
        return d.Press(dialogs::kCancel) == Close::Ok;
    });
    launcher_.RunPanelCommand(kTaviCompressorButton, "clip.avi");
    EXPECT_EQ(starter_.started().size(), 1u);
    EXPECT_EQ(Stored(SwitchKey::TaviComp), " /d250000 /m3.0 /o /l4 /p12 /n8 /g3");

    // A failed start is shown at once.
    starter_.failNext(ENOENT);
    runner_.Next(PressOk);
    launcher_.RunPanelCommand(kTaviCompressorButton, "clip.avi");
    EXPECT_EQ(Boxes().back(), "Error loading the Tavi Compressor.");
}

TEST_F(Compressors, EntryRefusesSelectionsAndOffersSequences) {
    for (const char *name : {"a1.tga", "a2.tga", "a3.tga"}) File(name);
    // A two-file selection and an empty one are refused before any dialog, so runner_ records
    // nothing.
    launcher_.RunPanelCommand(kTaviCompressorButton, "\"a1.tga\" \"a2.tga\"");
    launcher_.RunPanelCommand(kTaviCompressorButton, "");
    EXPECT_TRUE(runner_.shown.empty());

    // For a file in the numbered run a1-a3.tga, a question box (answered Yes) turns the input into
    // "a?.tga*1-3", with output "a.tav". That question is the third box.
    boxes_.answerNext(platform::AnswerYes);
    runner_.Next([&](DialogModel &d) {
        EXPECT_EQ(Text(d, 500), "a.tav");
        return false;
    });
    launcher_.RunPanelCommand(kTaviCompressorButton, "a2.tga");
    ASSERT_EQ(runner_.titles.size(), 1u);
    EXPECT_EQ(runner_.titles[0], "Tavi Compressor - a?.tga*1-3 ...");
    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Boxes()[0],
              "You have selected multiple files - highlight a single file or create a list file.");
    EXPECT_EQ(Boxes()[1], "You haven't highlighted a file.");
}

TEST_F(Compressors, HintsGoToATemporaryFileNamedOnTheCommandLine) {
    File("clip.avi");
    runner_.Next([&](DialogModel &d) {
        // Lines are trimmed at their ends and the trailing newline is dropped before writing.
        d.Edit(521, "  0 10 50000\n20 30 90000 \n");
        return PressOk(d);
    });
    launcher_.RunPanelCommand(kTaviCompressorButton, "clip.avi");
    ASSERT_EQ(Started().size(), 1u);
    const Args args = Started()[0];
    const std::string hint = args[args.size() - 2];
    // The hint file's path follows "/@*" in the second-to-last argument, just before "/#4242". The
    // test removes the file itself.
    ASSERT_EQ(hint.rfind("/@*", 0), 0u) << hint;
    const std::string path = hint.substr(3);
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "0 10 50000\n20 30 90000");
    std::filesystem::remove(path);

    // The hints stay for the next opening of this run.
    runner_.Next([&](DialogModel &d) {
        EXPECT_EQ(Text(d, 521), "0 10 50000\n20 30 90000");
        d.Edit(521, "");
        return PressOk(d);
    });
    launcher_.RunPanelCommand(kTaviCompressorButton, "clip.avi");
    // With the hints cleared, no "/@*" argument is added, so the last switch, "/g3", is
    // second-to-last.
    EXPECT_EQ(Started()[1][Started()[1].size() - 2], "/g3");
}

}  // namespace
}  // namespace qel::launcher::testing
