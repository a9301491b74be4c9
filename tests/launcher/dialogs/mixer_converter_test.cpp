// "TAVIMIX", "ZARVMIX" and "TAVICONV": the mixers' entry checks and level,
// the converter's output types, enabling rules and output name.
#include "dialog_fixture.h"
#include "model/dialogs/converter_dialog.h"
#include "model/dialogs/mixer_dialogs.h"
#include "model/panel.h"

namespace qel::launcher::testing {
namespace {

using dialogs::ConverterDialog;
using dialogs::MixerDialog;
using Args = std::vector<std::string>;

// Stores the given string under the mixer's own key first, since the dialog reads it in Open. The
// video and sound names are fixed.
class Mixers : public DialogTest {
protected:
    std::unique_ptr<MixerDialog> Open(ToolDialog which, const std::string &stored) {
        Stored(which == ToolDialog::ZarvMix ? SwitchKey::ZarvMix : SwitchKey::TaviMix) = stored;
        auto d = std::make_unique<MixerDialog>(context_, which, "clip.tav", "sound.wav");
        d->Open();
        return d;
    }
};

// In each selection the video file goes to the title, to output 502 as "New_" plus its name, and
// to sound field 500 only if a second file is given, whatever the order.
TEST_F(Mixers, EntryTakesTheVideoFirstWhateverTheOrder) {
    Tavi("clip.tav");
    Zarvel("old.zrv");
    File("sound.wav");
    File("movie.avi");
    const struct {
        ToolDialog mixer;
        const char *selection;
        const char *error;  // nullptr: the dialog opens
        const char *title = "", *sound = "", *output = "";
    } cases[] = {
        {ToolDialog::TaviMix, "\"sound.wav\" \"clip.tav\"", nullptr,
         "Tavi Audio Mixer - clip.tav ...", "sound.wav", "New_clip.tav"},
        {ToolDialog::TaviMix, "clip.tav", nullptr, "Tavi Audio Mixer - clip.tav ...", "",
         "New_clip.tav"},
        {ToolDialog::ZarvMix, "\"old.zrv\" \"sound.wav\"", nullptr,
         "Zarvel Audio Mixer - old.zrv ...", "sound.wav", "New_old.zrv"},
        {ToolDialog::TaviMix, "\"sound.wav\" \"movie.avi\"",
         "You didn't select a Tavi or Zarvel file to mix."},
        {ToolDialog::ZarvMix, "\"sound.wav\" \"clip.tav\"",
         "You didn't select a Zarvel file to mix from."},
        {ToolDialog::TaviMix, "\"clip.tav\" \"sound.wav\" \"movie.avi\"",
         "You have selected too many files - highlight just a Tavi file and/or a sound file."},
        {ToolDialog::ZarvMix, "\"old.zrv\" \"sound.wav\" \"movie.avi\"",
         "You have selected too many files - highlight just a Zarvel file and/or a sound file."},
        {ToolDialog::ZarvMix, "", "You haven't highlighted a file."},
    };
    for (const auto &c : cases) {
        runner_.titles.clear();
        const size_t boxesBefore = Boxes().size();
        std::string sound, output;
        runner_.Next([&](DialogModel &d) {
            sound = Text(d, 500);
            output = Text(d, 502);
            return false;
        });
        // host_.Open runs the entry checks itself. On error it shows one box and opens no dialog.
        host_.Open(launcher_, DialogRequest(c.mixer, c.selection));
        if (c.error) {
            ASSERT_EQ(Boxes().size(), boxesBefore + 1) << c.selection;
            EXPECT_EQ(Boxes().back(), c.error);
            EXPECT_TRUE(runner_.titles.empty()) << c.selection;
            // On error the queued step was never used. Resetting runner_ keeps it from running in
            // the next case.
            runner_ = ScriptedRunner();
            continue;
        }
        ASSERT_EQ(runner_.titles.size(), 1u) << c.selection;
        EXPECT_EQ(runner_.titles[0], c.title);
        EXPECT_EQ(sound, c.sound);
        EXPECT_EQ(output, c.output);
    }
}

TEST_F(Mixers, OkNeedsTheSoundAndTheOutputThenStartsTheMixer) {
    Tavi("clip.tav");
    runner_.Next([&](DialogModel &d) {
        // With sound 500 empty, OK is refused with one box. The output then gets the mixer's
        // ".tav".
        EXPECT_FALSE(PressOk(d));
        d.Edit(500, "sound.wav");
        d.Edit(502, "mixed");
        return PressOk(d);
    });
    host_.Open(launcher_, DialogRequest(ToolDialog::TaviMix, "clip.tav"));
    EXPECT_EQ(
        Boxes(),
        (std::vector<std::string>{"No input sound filename and/or output Tavi filename chosen."}));
    // Mixer arguments run: program, video, sound, output, level, then "/#4242".
    EXPECT_EQ(Started(), (std::vector<Args>{{"/opt/qel/bin/TaviMix.EXE", "clip.tav", "sound.wav",
                                             "mixed.tav", "/l4", "/#4242"}}));
}

TEST_F(Mixers, ZarvMixShowsTheLevelAndTaviAudioCompression) {
    auto empty = Open(ToolDialog::ZarvMix, "");
    // The empty string shows level "0" with 576 off; "/l104" shows "4" with 576 on.
    EXPECT_EQ(Text(*empty, 505), "0");
    EXPECT_FALSE(On(*empty, 576));
    auto standard = Open(ToolDialog::ZarvMix, "/l104");
    EXPECT_EQ(Text(*standard, 505), "4");
    EXPECT_TRUE(On(*standard, 576));

    // An empty level is stored as 4, plus 100 with the check.
    for (bool tavi : {true, false}) {
        auto d = Open(ToolDialog::ZarvMix, "/l104");
        if (!tavi) d->Click(576);
        d->Edit(505, "");
        EXPECT_TRUE(PressOk(*d));
        // The written form has a leading space, unlike the "/l104" it was read from.
        EXPECT_EQ(Stored(SwitchKey::ZarvMix), tavi ? " /l104" : " /l4");
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Mixers, SwitchesComeBackInTheirOrder) {
    const struct {
        ToolDialog mixer;
        const char *stored;
        std::vector<int> on;
    } cases[] = {
        {ToolDialog::TaviMix,
         " /o /p /l2 /t3 /f29.97 /n-500 /r22050 /b16 /c2 /d8000 /s100 /e900 /i2 /k44 /y3",
         {504, 509, 519, 524}},
        {ToolDialog::TaviMix, " /l4 /b8 /c2 /y5", {517, 526}},
        {ToolDialog::ZarvMix, " /l107 /t1 /b8 /c1", {576, 516}},
    };
    // Cancel writes the switches back, so a matching string shows they were written in the order
    // read.
    for (const auto &c : cases) {
        auto d = Open(c.mixer, c.stored);
        for (int id : c.on) EXPECT_TRUE(On(*d, id)) << c.stored << " " << id;
        EXPECT_EQ(d->Press(dialogs::kCancel), Close::Cancel);
        EXPECT_EQ(Stored(c.mixer == ToolDialog::ZarvMix ? SwitchKey::ZarvMix : SwitchKey::TaviMix),
                  c.stored);
    }
    // The convert-to boxes: 1 for 8 bits, 3 for 16, plus channels / 2.
    const struct {
        const char *stored;
        int on;
    } formats[] = {{" /c2", 516}, {" /b16", 518}, {" /b16 /c2", 519}, {" /b16 /c4", 0}};
    // Exactly one of 516-519 is on, or none, as with /c4. That box is the one the comment above
    // derives from /b and /c.
    for (const auto &f : formats) {
        auto d = Open(ToolDialog::TaviMix, f.stored);
        for (int id : {516, 517, 518, 519}) EXPECT_EQ(On(*d, id), id == f.on) << f.stored << id;
    }
    auto d = Open(ToolDialog::TaviMix, "");
    // 522 and 525 belong to one set, as do 516 and 517: checking one clears the other.
    d->Click(522);
    d->Click(525);
    EXPECT_FALSE(On(*d, 522));
    d->Click(516);
    d->Click(517);
    EXPECT_FALSE(On(*d, 516));
}

class Converter : public DialogTest {
protected:
    // Defaults to "/z". The output starts from DefaultOutputName with OutputKind::Avi, which the
    // tests show as "New_clip.avi".
    std::unique_ptr<ConverterDialog> Open(const std::string &stored = "/z",
                                          const std::string &input = "clip.avi") {
        Stored(SwitchKey::TaviConv) = stored;
        std::string output = input;
        DefaultOutputName(output, OutputKind::Avi);
        auto d = std::make_unique<ConverterDialog>(context_, input, output);
        d->Open();
        return d;
    }
    // The answer is queued before pressing 502 because the press pops the menu through
    // runner_.PopupMenu, which takes the front answer.
    void ChooseType(ConverterDialog &d, int type) {
        runner_.menuAnswers.push_back(type);
        d.Press(502);
    }
};

TEST_F(Converter, OutputTypesSetTheChecksAndTheOutputName) {
    const struct {
        int type;
        const char *output;
        bool video, colours, audio;
    } cases[] = {
        {2, "clip.wav", false, false, true},                                           // WAV file
        {5, "clip.gif", true, true, false},                                            // GIF files
        {3, "clip.flc", true, true, false},                                            // FLC file
        {1, "New_clip.avi", true, false, true}, {10, "clip.png", true, false, false},  // PNG files
        {0, "New_clip.avi", true, false, true},
    };
    for (const auto &c : cases) {
        // The type is kept in host memory between openings, so it is reset to 0 here to make every
        // case start from "Default".
        host_.Memory().converterOutputType = 0;
        auto d = Open();
        EXPECT_EQ(Text(*d, 500), "New_clip.avi");
        ChooseType(*d, c.type);
        EXPECT_EQ(d->OutputType(), c.type);
        EXPECT_EQ(Text(*d, 500), c.output) << c.type;
        EXPECT_EQ(On(*d, 504), c.video) << c.type;
        EXPECT_EQ(On(*d, 524), c.colours) << c.type;
        EXPECT_EQ(On(*d, 551), c.audio) << c.type;
    }
    ASSERT_EQ(runner_.menus.size(), std::size(cases));
    EXPECT_EQ(runner_.menus[0].anchor, 502);
    // The menu is anchored on 502 with 11 types; the index chosen is the type number.
    EXPECT_EQ(runner_.menus[0].items, 11u);
    EXPECT_EQ(ConverterDialog::OutputTypeNames()[2], "WAV file");

    // A dismissed menu gives "Default"; the type stays for the next opening.
    auto d = Open();
    ChooseType(*d, 2);
    auto next = Open();
    EXPECT_EQ(next->OutputType(), 2);
    EXPECT_EQ(Text(*next, 500), "clip.wav");
    EXPECT_EQ(runner_.menus.size(), std::size(cases) + 1);
    runner_.menuAnswers.clear();
    // With no queued answer the runner returns 0, so a dismissed menu sets type 0. The menu had
    // type 2 checked.
    next->Press(502);
    EXPECT_EQ(runner_.menus.back().checked, 2);
    EXPECT_EQ(next->OutputType(), 0);
}

TEST_F(Converter, TheDefaultTypeFollowsVideoAndAudioAndClicksResetTheType) {
    auto d = Open();
    // With type 0 the name follows the checks: video off with audio on gives "clip.wav", and video
    // back on gives "New_clip.avi" again.
    d->Click(504);  // video off, audio on: a WAV name
    EXPECT_EQ(Text(*d, 500), "clip.wav");
    d->Click(504);
    EXPECT_EQ(Text(*d, 500), "New_clip.avi");

    const struct {
        int type, click;
        const char *output;
    } resets[] = {
        {1, 504, "clip.wav"},      // AVI, then video off
        {5, 524, "New_clip.avi"},  // GIF, then 256 colours off
        {3, 524, "New_clip.avi"},  // FLC
        {4, 551, "New_clip.avi"},  // BMP, then audio on
    };
    // Clicking 504, 524 or 551 after choosing a type resets it to 0 and rebuilds the name from the
    // checks.
    for (const auto &r : resets) {
        auto c = Open();
        ChooseType(*c, r.type);
        c->Click(r.click);
        EXPECT_EQ(c->OutputType(), 0) << r.type;
        EXPECT_EQ(Text(*c, 500), r.output) << r.type;
    }
    // Other clicks keep the type and leave a typed name alone.
    auto e = Open();
    ChooseType(*e, 4);
    e->Edit(500, "frames.bmp");
    // 503 and 564 are not among those three, so the type stays 4 and the typed name is not
    // replaced.
    e->Click(503);
    e->Click(564);
    EXPECT_EQ(e->OutputType(), 4);
    EXPECT_EQ(Text(*e, 500), "frames.bmp");
}

TEST_F(Converter, ReadsVideoAudioAndTrackAndEnablesTheirControls) {
    const struct {
        const char *stored;
        bool video, colours, audio;
        const char *track;
    } cases[] = {
        {"/z", true, false, true, ""},   {"", true, true, true, ""},
        {" /v", false, true, true, ""},  {" /n-1", true, true, false, ""},
        {" /n2", true, true, true, "2"}, {" /n0", true, true, true, ""},
    };
    for (const auto &c : cases) {
        auto d = Open(c.stored);
        EXPECT_EQ(On(*d, 504), c.video) << c.stored;
        EXPECT_EQ(On(*d, 524), c.colours) << c.stored;
        EXPECT_EQ(On(*d, 551), c.audio) << c.stored;
        EXPECT_EQ(Text(*d, 554), c.track) << c.stored;
        // 504 and 551 are never greyed themselves; they grey their own groups, and the 525-550
        // group needs both video and 524.
        for (int id : {505, 507, 523, 524}) EXPECT_EQ(Enabled(*d, id), c.video) << id;
        for (int id : {525, 531, 548, 550})
            EXPECT_EQ(Enabled(*d, id), c.video && c.colours) << c.stored << " " << id;
        for (int id : {552, 554, 567, 574}) EXPECT_EQ(Enabled(*d, id), c.audio) << id;
        EXPECT_TRUE(Enabled(*d, 504));
        EXPECT_TRUE(Enabled(*d, 551));
    }
    // The palette file's field only with "File:" chosen.
    auto d = Open("");
    EXPECT_TRUE(On(*d, 526));
    EXPECT_FALSE(Enabled(*d, 528));
    // 526 is the default choice; clicking 527 enables 528 and 529.
    d->Click(527);
    EXPECT_TRUE(Enabled(*d, 528));
    EXPECT_TRUE(Enabled(*d, 529));
}

TEST_F(Converter, SwitchesComeBackInTheirOrderAndTheCommandNamesBothFiles) {
    for (const char *stored :
         {" /o /f25 /a12 /s1 /e9 /x1 /y2 /w3 /h4 /z /v /j10 /k20 /m30 /r8000 /b8 /c1 /g11025"
          " /l2 /n3 /q200 /i1 /$2 /u5 /&p.bmp /d1 /t2 /p1",
          " /z /n-1 /d2"}) {
        auto d = Open(stored);
        EXPECT_EQ(d->Press(dialogs::kCancel), Close::Cancel);
        EXPECT_EQ(Stored(SwitchKey::TaviConv), stored);
    }

    File("clip.avi");
    Stored(SwitchKey::TaviConv) = "/z";
    runner_.Next([&](DialogModel &d) {
        d.Edit(500, "");
        EXPECT_FALSE(PressOk(d));
        d.Edit(500, "out");
        return PressOk(d);
    });
    launcher_.RunPanelCommand(kConvertButton, "clip.avi");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"No output filename chosen."}));
    // Converter arguments run: program, input, output "out.avi" (the ".avi" added), the stored
    // "/z", then "/#4242".
    EXPECT_EQ(
        Started(),
        (std::vector<Args>{{"/opt/qel/bin/TaviConv.EXE", "clip.avi", "out.avi", "/z", "/#4242"}}));

    // Defaults: "/z" again, the type kept; Browse asks for the type's kind.
    auto d = Open(" /v /o");
    ChooseType(*d, 2);
    // Defaults write "/z" and clear 503, which " /o" had set, but keep the chosen type 2.
    d->Press(600);
    EXPECT_EQ(Stored(SwitchKey::TaviConv), "/z");
    EXPECT_FALSE(On(*d, 503));
    EXPECT_EQ(d->OutputType(), 2);
    // Browse offers the WAV filter because type 2 is chosen.
    d->Press(501);
    ASSERT_EQ(chooser_.requests().size(), 1u);
    EXPECT_EQ(chooser_.requests()[0].types[0].description, "WAV files (*.wav)");
    EXPECT_EQ(chooser_.requests()[0].title, "Choose the output filename...");
}

}  // namespace
}  // namespace qel::launcher::testing
