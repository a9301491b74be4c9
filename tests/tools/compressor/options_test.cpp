// The compressor's command line: names first, the switches as the launcher
// writes them, and every value it cannot take refused with a reason.
#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qel::compressor::Options;
using qel::compressor::parseCommandLine;

// args is taken by value so "Tavi" can go in as argv[0] without changing the caller's vector; the
// pointers into args stay valid because args is not changed again before parseCommandLine returns.
bool parse(std::vector<std::string> args, Options &o, std::string &error) {
    args.insert(args.begin(), "Tavi");
    std::vector<const char *> argv;
    for (const std::string &a : args) argv.push_back(a.c_str());
    return parseCommandLine(int(argv.size()), argv.data(), o, error);
}

// Uses EXPECT rather than ASSERT, so the Options are still returned after a refusal and the
// parser's error text is printed.
Options parsed(const std::vector<std::string> &args) {
    Options o;
    std::string error;
    EXPECT_TRUE(parse(args, o, error)) << error;
    return o;
}

// Switches with an empty field, such as "/f" or "/k", must leave the defaults in place rather than
// be refused.
TEST(CommandLine, TheLaunchersDefaultStringAndItsEmptyFields) {
    // What the dialog writes with its defaults and empty fields, split as the
    // launcher's process start splits it.
    const Options o = parsed({"/clips/s1/in.y4m",
                              "/out/d5/x.tav",
                              "/d250000",
                              "/m3.0",
                              "/l4",
                              "/p8",
                              "/n8",
                              "/g3",
                              "/f",
                              "/a",
                              "/j",
                              "/k",
                              "/x",
                              "/y",
                              "/w",
                              "/h",
                              "/s",
                              "/e",
                              "/r",
                              "/#4660"});
    EXPECT_EQ(o.input, "/clips/s1/in.y4m");  // a '/' in a name is never a switch
    EXPECT_EQ(o.output, "/out/d5/x.tav");
    EXPECT_EQ(o.dataRate, 250000);
    // "/m3.0" is kept as the fraction 3/1.
    EXPECT_EQ(o.peak.num, 3);
    EXPECT_EQ(o.peak.den, 1);
    EXPECT_EQ(o.audioLevel, 4);
    EXPECT_FALSE(o.forcedRate.given());
    EXPECT_EQ(o.keyInterval, -1);
    EXPECT_EQ(o.endFrame, -1);
    EXPECT_FALSE(o.overwrite);
    EXPECT_TRUE(o.hintFile.empty());
}

// The third argument carries several switches in one string separated by spaces, and "/D75" is in
// upper case; both forms must still be read.
TEST(CommandLine, ValuesOfEverySwitch) {
    const Options o = parsed({"a", "b", "/D75 /m2.5 /o /l-1 /p64 /n0 /g16 /f30000;1001 /a-40 /j30",
                              "/k0", "/z1102", "/x8", "/y4", "/w32", "/h16", "/s2", "/e9",
                              "/r22050", "/b8", "/c1", "-q", "--audio", "s.wav"});
    EXPECT_EQ(o.dataRate, 75);
    // "/m2.5" becomes 5/2.
    EXPECT_EQ(o.peak.num, 5);
    EXPECT_EQ(o.peak.den, 2);
    EXPECT_TRUE(o.overwrite);
    EXPECT_EQ(o.audioLevel, -1);
    EXPECT_EQ(o.previewFrames, 64);
    EXPECT_EQ(o.contrast, 0);
    EXPECT_EQ(o.smoothing, 16);
    EXPECT_EQ(o.forcedRate.num, 30000);
    EXPECT_EQ(o.forcedRate.den, 1001);
    EXPECT_EQ(o.adjustedRate.num, -40);
    EXPECT_EQ(o.sceneChange, 30);
    EXPECT_EQ(o.keyInterval, 0);
    EXPECT_EQ(o.flags, 1102);
    EXPECT_EQ(o.cropX + o.cropY + o.cropW + o.cropH, 8 + 4 + 32 + 16);
    EXPECT_EQ(o.startFrame, 2);
    EXPECT_EQ(o.endFrame, 9);
    EXPECT_EQ(o.audioRate, 22050);
    EXPECT_EQ(o.audioBits, 8);
    EXPECT_EQ(o.audioChannels, 1);
    // Dash options given after the slash switches are still read.
    EXPECT_TRUE(o.quiet);
    EXPECT_EQ(o.soundFile, "s.wav");
}

TEST(CommandLine, TheHintArgument) {
    // Split by the launcher's process start (quotes gone), a path with '/'.
    Options o = parsed({"a", "b", "/d9000", "/@*/tmp/hint file", "/#1"});
    // As a separate argument the path keeps its space, and the leading '*' is taken off and marks
    // the file as temporary.
    EXPECT_EQ(o.hintFile, "/tmp/hint file");
    EXPECT_TRUE(o.hintFileIsTemporary);
    // Inside one switch string, quoted.
    o = parsed({"a", "b", "/d9000 /@\"*/tmp/h\" /#12"});
    EXPECT_EQ(o.hintFile, "/tmp/h");
    EXPECT_TRUE(o.hintFileIsTemporary);
    // Without '*' the name is used as given and the file is not temporary.
    o = parsed({"a", "b", "/@mine.txt"});
    EXPECT_EQ(o.hintFile, "mine.txt");
    EXPECT_FALSE(o.hintFileIsTemporary);
}

TEST(CommandLine, RefusalsNameTheSwitch) {
    const struct {
        std::vector<std::string> args;
        const char *says;
    } cases[] = {
        {{"a"}, "name the input and the output"},
        {{"a", "b", "/dabc"}, "/d: 'abc' is not a whole number"},
        {{"a", "b", "/d2.5"}, "/d: '2.5'"},
        {{"a", "b", "/d0"}, "/d: 0 is out of range"},
        {{"a", "b", "/d5", "/d6"}, "/d: malformed or repeated"},
        {{"a", "b", "/m0"}, "/m: '0' must be above 0"},
        {{"a", "b", "/mx"}, "/m: 'x' is not a number"},
        {{"a", "b", "/f.5"}, "/f: '.5'"},
        {{"a", "b", "/l100"}, "/l: 100 is out of range"},
        {{"a", "b", "/b12"}, "/b: 12 bits"},
        {{"a", "b", "/c3"}, "/c: 3 is out of range"},
        {{"a", "b", "/r70000"}, "/r: 70000 is out of range"},
        {{"a", "b", "/o5"}, "/o: takes no value"},
        {{"a", "b", "/q9"}, "unknown switch or text '/q9'"},
        {{"a", "b", "extra"}, "unknown switch or text 'extra'"},
        {{"a", "b", "/@*"}, "/@: no hint file"},
        {{"a", "b", "/@x", "/@y"}, "/@: given more than once"},
        {{"--frobnicate", "a", "b"}, "unknown option '--frobnicate'"},
        {{"a", "b", "--audio"}, "--audio needs"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.says);
        Options o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error));
        // The expected text only has to appear somewhere in the error, so the full message may go
        // on to say more.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    Options o;
    std::string error;
    // "--help" is accepted without input and output names and only sets help.
    EXPECT_TRUE(parse({"--help"}, o, error));
    EXPECT_TRUE(o.help);
}

}  // namespace
