// TaviConv's command line: names first, then the converter dialog's
// switches; what does not apply is refused with a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"

namespace taviconv {
namespace {

// The first two words are always the input and output names, so /data/in.tav is taken as a name
// and not as a switch.
TEST(ConverterOptions, NamesComeFirstEvenWhenTheyStartWithASlash) {
    ConversionOptions o;
    std::string error;
    ASSERT_TRUE(
        readLine("/data/in.tav /out/frame????.png /z /o /s2 /e9 /x4 /y6 /w32 /h16 /#77", o, error))
        << error;
    EXPECT_EQ(o.input, "/data/in.tav");
    EXPECT_EQ(o.output, "/out/frame????.png");
    EXPECT_EQ(o.kind, OutputKind::Png);
    EXPECT_TRUE(o.overwrite);
    EXPECT_TRUE(o.pictures);
    // With a PNG output, sound stays on unless /n-1 turns it off.
    EXPECT_TRUE(o.sound);
    EXPECT_EQ(o.firstFrame, 2);
    EXPECT_EQ(o.lastFrame, 9);
    EXPECT_EQ(o.cropX, 4u);
    EXPECT_EQ(o.cropY, 6u);
    EXPECT_EQ(o.cropWidth, 32u);
    EXPECT_EQ(o.cropHeight, 16u);
    EXPECT_EQ(o.owner, 77);
}

TEST(ConverterOptions, SoundSwitches) {
    ConversionOptions o;
    std::string error;
    // The extension is matched regardless of case, so .WAV chooses a WAV output.
    ASSERT_TRUE(readLine("in.tav out.WAV /v /n2 /j500 /k1500 /r11025 /b8 /c1", o, error)) << error;
    EXPECT_EQ(o.kind, OutputKind::Wav);
    EXPECT_FALSE(o.pictures);
    EXPECT_EQ(o.track, 2u);
    EXPECT_EQ(o.soundStartMs, 500);
    EXPECT_EQ(o.soundEndMs, 1500);
    EXPECT_EQ(o.rate, 11025u);
    EXPECT_EQ(o.bits, 8u);
    EXPECT_EQ(o.channels, 1u);

    // The same options object is read again. /n-1 turns sound off, and /n0 keeps it with track 0.
    ASSERT_TRUE(readLine("in.tav out.png /z /n-1", o, error)) << error;
    EXPECT_FALSE(o.sound);
    ASSERT_TRUE(readLine("in.tav out.png /z /n0", o, error)) << error;
    EXPECT_TRUE(o.sound);
    EXPECT_EQ(o.track, 0u);
}

// The 256-colour group's settings stay in the launcher's string when true
// colour is chosen; they are taken without effect.
TEST(ConverterOptions, PaletteSettingsWithTrueColourAreNoted) {
    ConversionOptions o;
    std::string error;
    ASSERT_TRUE(readLine("in.tav out.png /z /q200 /i3 /$5 /u10 /&pal.act /d1 /t2 /p1", o, error))
        << error;
    // All seven palette switches together produce one note, not one each, and the line is still
    // accepted.
    ASSERT_EQ(o.notes.size(), 1u);
}

TEST(ConverterOptions, RefusalsSayWhy) {
    // Each line must be refused with a message containing the given text. The /n-1 lines show that
    // leaving neither pictures nor sound is refused.
    const struct {
        const char *line, *message;
    } cases[] = {
        {"", "give the input and the output name"},
        {"in.tav", "give the input and the output name"},
        {"in.tav out.avi /z", ".avi files cannot be written"},
        {"in.tav out /z", "no extension"},
        {"in.tav out.png", "add /z"},
        {"in.tav out.png /z /f15", "/f (force frame rate)"},
        {"in.tav out.png /z /a15", "/a (adjust frame rate)"},
        {"in.tav out.wav /m100", "/m (skip into"},
        {"in.tav out.wav /g8000", "/g (override"},
        {"in.tav out.wav /l3", "/l (treat"},
        {"in.tav out.png /z /w", "unknown or misplaced switches: /w"},
        {"in.tav out.png /z /qq /zz", "unknown or misplaced switches"},
        {"in.tav out.png /z extra", "unknown or misplaced switches: extra"},
        {"in.tav out.png /z /s5 /e4", "/e (end frame) lies before /s"},
        {"in.tav out.png /z /x-3", "/x (left) must be 0 or more"},
        {"in.tav out.wav /b12", "/b (sample bits) must be 8 or 16"},
        {"in.tav out.wav /c3", "/c (channels) must be 1 or 2"},
        {"in.tav out.wav /r99", "/r (sample rate) must be 1000 to 192000"},
        {"in.tav out.wav /j900 /k100", "/k (end at ms) must lie after /j"},
        {"in.tav out.wav /n-1", "nothing to convert"},
        {"in.tav out.png /z /v /n-1", "nothing to convert"},
        {"in.tav out.wav /n-5", "/n (input track)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh options object for each case, so no setting carries over from the line before.
        ConversionOptions o;
        std::string error;
        EXPECT_FALSE(readLine(c.line, o, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace taviconv
