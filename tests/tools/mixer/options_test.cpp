// TaviMix's command line: the names, the mixer dialog's switches, and what
// is refused.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "mix_options.h"

namespace qel::mixer {
namespace {

// Splits line at blanks behind argv[0] "TaviMix" (the tests need no quoting).
bool readLine(const std::string &line, MixOptions &options, std::string &error) {
    // Splitting with >> leaves no way to quote a blank inside a word. The argv pointers stay valid
    // because words outlives the call.
    std::vector<std::string> words{"TaviMix"};
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    std::vector<const char *> argv;
    for (const std::string &w : words) argv.push_back(w.c_str());
    return readMixOptions(int(argv.size()), argv.data(), options, error);
}

// The first three words are taken as names even though they begin with /, which is why /s.wav is
// the sound and /s100 is the start in ms. /f29.97 becomes the fraction 2997/100.
TEST(MixOptions, EverySwitchOfTheMixerDialog) {
    MixOptions o;
    std::string error;
    ASSERT_TRUE(
        readLine("/v.tav /s.wav /o.tav /o /p /l10 /t3 /f29.97 /n-500 /r22050 /b8 /c1 "
                 "/d11025 /s100 /e900 /i2 /k44 /y3 /#77",
                 o, error))
        << error;
    EXPECT_EQ(o.video, "/v.tav");  // names first, whatever they start with
    EXPECT_EQ(o.sound, "/s.wav");
    EXPECT_EQ(o.output, "/o.tav");
    EXPECT_TRUE(o.overwrite);
    EXPECT_TRUE(o.loop);
    EXPECT_EQ(o.level, 10u);
    EXPECT_EQ(o.trackId, 3);
    EXPECT_EQ(o.forceRateNum, 2997u);
    EXPECT_EQ(o.forceRateDen, 100u);
    EXPECT_EQ(o.start, -500);
    EXPECT_EQ(o.rate, 22050u);
    EXPECT_EQ(o.bits, 8u);
    EXPECT_EQ(o.channels, 1u);
    EXPECT_EQ(o.inputRate, 11025u);
    EXPECT_EQ(o.startMs, 100u);
    EXPECT_EQ(o.endMs, 900u);
    EXPECT_EQ(o.inputTrack, 2u);
    EXPECT_EQ(o.skipBytes, 44u);
    EXPECT_EQ(o.treatAs, 3u);
    EXPECT_EQ(o.owner, 77);

    // The same options object is read again. Every switch from the first line must return to its
    // default, so reading starts from defaults rather than adding to earlier values.
    ASSERT_TRUE(readLine("v.tav s.wav o.tav", o, error)) << error;
    EXPECT_FALSE(o.overwrite);
    EXPECT_FALSE(o.loop);
    EXPECT_EQ(o.level, 4u);
    EXPECT_EQ(o.trackId, -1);
    EXPECT_EQ(o.forceRateNum, 0u);
    EXPECT_EQ(o.start, 0);
    // The six unsigned fields summing to 0 checks that all of them default to 0.
    EXPECT_EQ(o.rate + o.bits + o.channels + o.inputRate + o.endMs + o.treatAs, 0u);

    ASSERT_TRUE(readLine("--help", o, error));
    EXPECT_TRUE(o.help);
}

TEST(MixOptions, RefusedCommandLines) {
    const struct {
        const char *line;
        const char *error;
    } cases[] = {
        {"v.tav s.wav", "give the video, the sound and the output name"},
        {"v.tav s.wav o.tav /l100", "/l (sound compression level) must be 0 to 99, not 100"},
        {"v.tav s.wav o.tav /b12", "/b (sample bits) must be 8 or 16"},
        {"v.tav s.wav o.tav /c3", "/c (channels) must be 1 to 2, not 3"},
        {"v.tav s.wav o.tav /r70000", "/r (sample rate of the track) must be 1 to 65535"},
        {"v.tav s.wav o.tav /t-2", "/t (track to mix into) must be 0 to"},
        {"v.tav s.wav o.tav /s500 /e400", "/e (end input at ms) must lie after /s"},
        {"v.tav s.wav o.tav /y5", "/y5 (mix as non-sound) is not supported"},
        {"v.tav s.wav o.tav /f-25", "/f (force frame rate) must be above 0"},
        {"v.tav s.wav o.tav /f0", "/f (force frame rate) must be above 0"},
        {"v.tav s.wav o.tav /lfour", "unknown or misplaced switches: /lfour"},
        {"v.tav s.wav o.tav /x1", "unknown or misplaced switches: /x1"},
    };
    // starts_with lets a message continue past the part checked, as /t's message does after its
    // range begins.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        MixOptions o;
        std::string error;
        EXPECT_FALSE(readLine(c.line, o, error));
        EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
}

}  // namespace
}  // namespace qel::mixer
