// TaviPlay's command line: names and switches told apart, every switch of
// the player dialog read into its option, bad values refused, the
// quick-play settings under the command line's.
#include <gtest/gtest.h>

#include "player_options.h"
#include "support/scratch_dir.h"

namespace qel::player {
namespace {

// Checks the player's command-line reading through Parse, which passes the words to
// ParsePlayerArguments along with a function that returns the stored quick-play string (empty
// unless a test gives one). The lambda captures that string by value, so the function stays valid
// after Parse returns. Each test checks one of four results: the error text, the options filled
// in, the help flag, or the help text. Stored quick-play settings are read only when "/!" is among
// the words, and switches on the command line override them.
ParsedArguments Parse(const std::vector<std::string> &args, const std::string &quick = "") {
    return ParsePlayerArguments(args, [quick] { return quick; });
}

TEST(PlayerOptions, NamesAndSwitchesAreToldApart) {
    qel::test::ScratchDir dir;
    // A file whose full name has the form of a switch is a name.
    const std::string odd = dir.path("x12");
    qel::test::writeBytes(odd, "x");
    // "/x12" sets x to 12, while odd (the path of a file just written) stays a name. "/zoo" fits
    // no switch, so it is kept as a name too, in its place in the order.
    const ParsedArguments parsed =
        Parse({"/work/clips/a b.tav", "rel.tav", "/l3", odd, "/x12", "/!", "/#4711", "/zoo"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.names,
              (std::vector<std::string>{"/work/clips/a b.tav", "rel.tav", odd, "/zoo"}));
    EXPECT_EQ(parsed.options.loops, 3u);
    EXPECT_EQ(parsed.options.x, 12);
    EXPECT_TRUE(parsed.options.quickPlay);
    EXPECT_EQ(parsed.options.owner, 4711);
}

TEST(PlayerOptions, EverySwitchOfTheDialogIsRead) {
    const ParsedArguments parsed =
        Parse({"a.tav", "/l",    "/F29.97", "/s",       "/q",    "/n",    "/j",    "/p",
               "/k",    "/g",    "/r",      "/c",       "/i101", "/x-20", "/y30",  "/w640",
               "/h480", "/a103", "/e65536", "/m300000", "/t2",   "/u5",   "/d208", "/b3"});
    ASSERT_EQ(parsed.error, "");
    const PlayerOptions &o = parsed.options;
    // A bare "/l" means loop without end (0). In the next test, "/l0" plays once (1), so zero and
    // a missing number are not the same.
    EXPECT_EQ(o.loops, 0u);  // without end
    EXPECT_EQ(o.rateMode, RateMode::Fixed);
    // "/F29.97" shows that the switch letter is taken in either case and that a decimal rate
    // becomes the fraction 2997/100.
    EXPECT_EQ(o.rateNum, 2997u);
    EXPECT_EQ(o.rateDen, 100u);
    EXPECT_TRUE(o.summary && o.statistics && o.noSkip && o.playUnfocused && o.preload &&
                o.singleThreadedReading && o.noFillOnOpen && o.blackOutside && o.hideCursor);
    // In "/i101", the hundreds digit turns on alwaysOnTop and the 1 picks the style. The later
    // cases show that "/i2" gives no title or border and "/i7" falls back to the title bar.
    EXPECT_EQ(o.windowStyle, WindowStyle::ThickBorderNoTitle);
    EXPECT_TRUE(o.alwaysOnTop);
    EXPECT_EQ(o.x, -20);
    EXPECT_EQ(o.y, 30);
    EXPECT_EQ(o.width, 640u);
    EXPECT_EQ(o.height, 480u);
    // "/a103" works the same way: 100 adds grayscale and 3 picks WidthDoubled. "/d208" splits into
    // choice 8 with depth 2.
    EXPECT_EQ(o.pictureMode, PictureMode::WidthDoubled);
    EXPECT_TRUE(o.grayscale);
    EXPECT_EQ(o.readAhead, 65536u);
    EXPECT_EQ(o.readSpeed, 300000u);
    EXPECT_EQ(o.soundTrack, 2u);
    // "/u5" disables pause and cancel. "/u7" disables all three keys, and "/u8" is refused.
    EXPECT_EQ(o.disabledKeys, kDisablePause | kDisableCancel);
    EXPECT_EQ(o.fullScreen, 8u);
    EXPECT_EQ(o.fullScreenDepth, 2u);
    // Full screen can't switch modes here, the blitting style means nothing, and
    // a frame rate of one's own plays without sound: each is said.
    ASSERT_EQ(o.notes.size(), 3u);
    EXPECT_NE(o.notes[0].find("640x480 at 32 bits"), std::string::npos);
    EXPECT_NE(o.notes[0].find("cannot be switched"), std::string::npos);
}

// Each case pairs the words with a predicate and a label. SCOPED_TRACE attaches the label to any
// failure inside the loop.
TEST(PlayerOptions, ValuesInTheirDefaultsAndEdgeForms) {
    const struct {
        std::vector<std::string> args;
        std::function<bool(const PlayerOptions &)> holds;
        const char *what;
    } cases[] = {
        {{"a.tav"},
         [](const PlayerOptions &o) {
             return o.loops == 1 && o.rateMode == RateMode::File && o.soundTrack == 1 &&
                    o.readAhead == kDefaultReadAhead && o.readSpeed == 0 && o.notes.empty() &&
                    o.dialogs;
         },
         "defaults"},
        {{"a.tav", "/f"},
         [](const PlayerOptions &o) { return o.rateMode == RateMode::Fast; },
         "/f alone is fast"},
        {{"a.tav", "/f0"},
         [](const PlayerOptions &o) { return o.rateMode == RateMode::Fast; },
         "/f0 is fast"},
        {{"a.tav", "/f30000;1001"},
         [](const PlayerOptions &o) { return o.rateNum == 30000 && o.rateDen == 1001; },
         "rational rate"},
        {{"a.tav", "/l0"}, [](const PlayerOptions &o) { return o.loops == 1; }, "/l0 plays once"},
        {{"a.tav", "/i7"},
         [](const PlayerOptions &o) {
             return o.windowStyle == WindowStyle::TitleAndBorder && !o.alwaysOnTop;
         },
         "other styles are the title bar"},
        {{"a.tav", "/i2"},
         [](const PlayerOptions &o) { return o.windowStyle == WindowStyle::NoTitleNoBorder; },
         "/i2"},
        {{"a.tav", "/a7"},
         [](const PlayerOptions &o) {
             return o.pictureMode == PictureMode::NoScaling && !o.grayscale;
         },
         "/a7"},
        {{"a.tav", "/w0"}, [](const PlayerOptions &o) { return !o.width; }, "/w0 is no width"},
        {{"a.tav", "/S", "/s"}, [](const PlayerOptions &o) { return o.summary; }, "repeated"},
        {{"a.tav", "/t1", "/t0"},
         [](const PlayerOptions &o) { return o.soundTrack == 0; },
         "the later of two wins"},
        {{"a.tav", "--no-dialogs"},
         [](const PlayerOptions &o) { return !o.dialogs; },
         "--no-dialogs"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ParsedArguments parsed = Parse(c.args);
        ASSERT_EQ(parsed.error, "");
        EXPECT_TRUE(c.holds(parsed.options));
    }
}

// Each case checks only that its message appears somewhere in the error text, so the wording
// around it may change.
TEST(PlayerOptions, BadValuesAreRefusedWithTheirReason) {
    const struct {
        std::vector<std::string> args;
        const char *message;
    } cases[] = {
        {{}, "no Tavi file"},
        {{"/s"}, "no Tavi file"},
        {{"a.tav", "/a8"}, "scaling mode is 0 to 7"},
        {{"a.tav", "/a200"}, "scaling mode is 0 to 7"},
        {{"a.tav", "/d14"}, "full-screen choice is 0 to 13"},
        {{"a.tav", "/d400"}, "full-screen choice is 0 to 13"},
        {{"a.tav", "/u8"}, "at most 7"},
        {{"a.tav", "/w20000"}, "at most 16384"},
        {{"a.tav", "/f5000"}, "at most 1000 frames per second"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        const ParsedArguments parsed = Parse(c.args);
        EXPECT_NE(parsed.error.find(c.message), std::string::npos) << parsed.error;
    }
    // A switch-like word that fits no switch is a name, which then fails to open.
    EXPECT_EQ(Parse({"a.tav", "/x1.5"}).options.names,
              (std::vector<std::string>{"a.tav", "/x1.5"}));
    // A value for "/e" that the parser does not accept does not cause an error. The word is kept
    // as a second name, just like "/x1.5".
    EXPECT_EQ(Parse({"a.tav", "/e99999999999"}).options.names.size(), 2u);
}

TEST(PlayerOptions, QuickPlaySettingsComeUnderTheCommandLine) {
    const std::string stored = " /l2 /s /i101 /a3 /m150000";
    // The command line wins where it overlaps the stored settings. "/l5" beats "/l2" and "/a100"
    // replaces "/a3", giving AsCompressed with grayscale. "/s", "/i101" and "/m150000" come only
    // from the stored string.
    const ParsedArguments with = Parse({"a.tav", "/!", "/a100", "/l5"}, stored);
    ASSERT_EQ(with.error, "");
    EXPECT_EQ(with.options.loops, 5u);
    EXPECT_TRUE(with.options.summary);
    EXPECT_TRUE(with.options.alwaysOnTop);
    EXPECT_EQ(with.options.pictureMode, PictureMode::AsCompressed);
    EXPECT_TRUE(with.options.grayscale);
    EXPECT_EQ(with.options.readSpeed, 150000u);
    // Without "/!" the stored settings are not read.
    EXPECT_FALSE(Parse({"a.tav"}, stored).options.summary);
    // A damaged stored string is named as such.
    EXPECT_NE(Parse({"a.tav", "/!"}, " /a9").error.find("in the quick-play settings"),
              std::string::npos);
    // An error inside the stored string is reported as coming from the quick-play settings. The
    // last check shows that a word there that fits no switch is refused, not taken as a name.
    EXPECT_NE(Parse({"a.tav", "/!"}, " /s /zz").error.find("not understood"), std::string::npos);
}

TEST(PlayerOptions, HelpListsEverySwitch) {
    EXPECT_TRUE(Parse({"a.tav", "--help"}).help);
    // "/?" sets help even when no file is named, where a lone switch would otherwise fail with "no
    // Tavi file".
    EXPECT_TRUE(Parse({"/?"}).help);
    // Each switch must appear in the help text after two spaces, which matches the start of an
    // indented entry.
    const std::string help = PlayerHelpText();
    for (const char *word :
         {"/l", "/f", "/s", "/q", "/n", "/j", "/p", "/k", "/g", "/r", "/c", "/i", "/x",
          "/y", "/w", "/h", "/a", "/d", "/t", "/u", "/e", "/m", "/b", "/!", "/#"})
        EXPECT_NE(help.find(std::string("  ") + word), std::string::npos) << word;
}

}  // namespace
}  // namespace qel::player
