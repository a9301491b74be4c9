/*
 * Checks what ParseCommandLine makes of an argument list: the mode it picks, the video file and
 * PNG settings it collects, and the exact reason it gives for each refused combination. An
 * accepted line leaves the error empty. The first argument is already the file, so the lists hold
 * no program name.
 */
#include "model/command_line.h"

#include <gtest/gtest.h>

namespace qel::analysis {
namespace {

using Mode = ProgramOptions::Mode;
using Args = std::vector<std::string>;

TEST(CommandLine, WindowCsvPictureAndHelp) {
    // "/#1234" does not start with "--", so window mode takes the first plain argument and ignores
    // the rest.
    ProgramOptions window = ParseCommandLine({"/videos/My clip.tav", "/#1234"});
    EXPECT_EQ(window.error, "");
    EXPECT_EQ(window.mode, Mode::Window);
    EXPECT_EQ(window.file, "/videos/My clip.tav");  // further arguments are ignored
    EXPECT_EQ(ParseCommandLine({}).file, "");
    // "--" ends the switches, so the next argument is the file even though it starts with dashes.
    EXPECT_EQ(ParseCommandLine({"--", "--odd name"}).file, "--odd name");

    const ProgramOptions csv = ParseCommandLine({"--csv", "clip"});
    EXPECT_EQ(csv.mode, Mode::Csv);
    EXPECT_EQ(csv.file, "clip");

    // Switches and the file may come in any order, and each switch value is its own argument.
    const ProgramOptions png = ParseCommandLine(
        {"--export-png", "out.png", "--per-frame", "--width", "1200", "clip", "--height", "300"});
    EXPECT_EQ(png.error, "");
    EXPECT_EQ(png.mode, Mode::ExportPng);
    EXPECT_EQ(png.png, "out.png");
    EXPECT_EQ(png.file, "clip");
    EXPECT_TRUE(png.perFrame);
    EXPECT_EQ(png.width, 1200);
    EXPECT_EQ(png.height, 300);
    // Without --width or --height the picture is 800 by 500, drawn per second.
    const ProgramOptions defaults = ParseCommandLine({"--export-png", "o.png", "c"});
    EXPECT_EQ(defaults.width, 800);
    EXPECT_EQ(defaults.height, 500);
    EXPECT_FALSE(defaults.perFrame);

    // --help wins even after a file name.
    EXPECT_EQ(ParseCommandLine({"clip", "--help"}).mode, Mode::Help);
    EXPECT_NE(UsageText().find("--export-png"), std::string_view::npos);
}

TEST(CommandLine, WrongSwitchesAreRefusedWithAReason) {
    // Each case pairs an argument list with its whole error text; sizes must be plain digits from
    // 64 to 16384, so "12x", "99999" and "-5" all fail.
    const std::pair<Args, const char *> cases[] = {
        {{"--bogus", "clip"}, "unknown switch --bogus"},
        {{"--csv"}, "no video file given"},
        {{"--csv", "a", "b"}, "more than one video file given"},
        {{"--csv", "--export-png", "o.png", "a"}, "--csv and --export-png can't be used together"},
        {{"--export-png"}, "--export-png needs a value"},
        {{"--per-frame", "clip"}, "--per-frame, --width and --height go with --export-png"},
        {{"--export-png", "o.png", "--width", "12x", "a"},
         "--width must be a whole number from 64 to 16384, not \"12x\""},
        {{"--export-png", "o.png", "--height", "99999", "a"},
         "--height must be a whole number from 64 to 16384, not \"99999\""},
        {{"--export-png", "o.png", "--width", "-5", "a"},
         "--width must be a whole number from 64 to 16384, not \"-5\""},
    };
    for (const auto &[args, error] : cases) EXPECT_EQ(ParseCommandLine(args).error, error);
}

}  // namespace
}  // namespace qel::analysis
