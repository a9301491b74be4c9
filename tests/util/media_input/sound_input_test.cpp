// Sound input: files through libsndfile, the built-in tone, and the
// conversion of channels, rate and depth.
#include "media/input/sound_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/media_fixtures.h"
#include "support/scratch_dir.h"

namespace {

using namespace qel::media::input;

// Opens the named input, converts it to the target from frame start on, and reads 1000 frames at a
// time until read returns zero or less. got counts frames, so each chunk adds got times channels
// samples. If opening fails it records a test failure and returns an empty vector.
std::vector<int16_t> convertAll(const std::string &name, SoundFormat target, uint64_t start = 0) {
    std::string error;
    auto source = openSoundInput(name, error);
    EXPECT_TRUE(source) << error;
    if (!source) return {};
    SoundConverter converter;
    EXPECT_TRUE(converter.open(std::move(source), target, start, error)) << error;
    std::vector<int16_t> all;
    std::vector<int16_t> chunk(1000 * target.channels);
    for (int64_t got; (got = converter.read(chunk.data(), 1000)) > 0;)
        all.insert(all.end(), chunk.begin(), chunk.begin() + got * target.channels);
    return all;
}

// Rising zero crossings per second of a mono signal.
double frequencyOf(const std::vector<int16_t> &samples, uint32_t rate) {
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); i++)
        if (samples[i - 1] < 0 && samples[i] >= 0) crossings++;
    // Rising crossings times rate over sample count: 22050 samples at 22050 Hz with 1000 rising
    // crossings gives 1000 Hz.
    return crossings * double(rate) / double(samples.size());
}

TEST(SoundFiles, FormatAndSamplesAsWritten) {
    qel::test::ScratchDir dir;
    // a.wav holds 800 stereo frames at 8000 Hz of a 500 Hz tone; b.wav stores the same kind of
    // signal as unsigned 8-bit PCM.
    qel::test::writeWav(dir.path("a.wav"), 8000, 2, 800, 500.0);
    qel::test::writeWav(dir.path("b.wav"), 11025, 1, 100, 500.0, SF_FORMAT_PCM_U8);
    std::string error;
    auto a = openSoundInput(dir.path("a.wav"), error);
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(a->format().sampleRate, 8000u);
    EXPECT_EQ(a->format().channels, 2u);
    EXPECT_EQ(a->format().bits, 16u);
    EXPECT_EQ(a->frames(), 800u);
    auto b = openSoundInput(dir.path("b.wav"), error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(b->format().bits, 8u);

    // Unchanged format: the samples as written, from the start frame on.
    const std::vector<int16_t> same = convertAll(dir.path("a.wav"), {8000, 2, 16}, 300);
    // Starting at frame 300 of 800 leaves 500 frames of two samples each.
    ASSERT_EQ(same.size(), 2u * 500);
    // same[2] is the second frame read after start 300, which is file frame 301 of a tone at half
    // of full scale.
    const double expected = 0.5 * std::sin(2 * M_PI * 500.0 * 301 / 8000);
    EXPECT_NEAR(same[2] / 32767.0, expected, 1e-3);
    // Both channels carry the same tone, so a frame's left and right samples match.
    EXPECT_EQ(same[2], same[3]);
}

TEST(SoundConversion, RateChannelsAndDepth) {
    qel::test::ScratchDir dir;
    qel::test::writeWav(dir.path("a.wav"), 44100, 2, 44100, 1000.0);
    const std::vector<int16_t> mono = convertAll(dir.path("a.wav"), {22050, 1, 16});
    // One second at 44100 Hz resampled to 22050 Hz gives about 22050 frames.
    EXPECT_NEAR(double(mono.size()), 22050.0, 4.0);
    EXPECT_NEAR(frequencyOf(mono, 22050), 1000.0, 5.0);
    int16_t peak = 0;
    for (int16_t s : mono) peak = std::max<int16_t>(peak, s);
    // Folding two equal channels into one keeps the peak near half of full scale.
    EXPECT_NEAR(peak / 32767.0, 0.5, 0.02);

    const std::vector<int16_t> eight = convertAll(dir.path("a.wav"), {44100, 2, 8});
    ASSERT_EQ(eight.size(), 2u * 44100);
    // Dropping to 8 bits leaves 16-bit samples whose low byte is zero; every 97th sample is
    // checked.
    for (size_t i = 0; i < eight.size(); i += 97) ASSERT_EQ(eight[i] % 256, 0);

    qel::test::writeWav(dir.path("m.wav"), 8000, 1, 80);
    const std::vector<int16_t> stereo = convertAll(dir.path("m.wav"), {8000, 2, 16});
    // 80 mono frames become 160 samples once the channel is duplicated.
    ASSERT_EQ(stereo.size(), 160u);
    EXPECT_EQ(stereo[20], stereo[21]);
}

TEST(SoundFiles, FaultsAndTheBuiltInTone) {
    qel::test::ScratchDir dir;
    std::string error;
    EXPECT_FALSE(openSoundInput(dir.path("none.wav"), error));
    EXPECT_NE(error.find("none.wav"), std::string::npos);
    // A RIFF header followed by junk must be refused, with an error that names the file.
    qel::test::writeBytes(dir.path("bad.wav"), "RIFF....WAVEjunk");
    EXPECT_FALSE(openSoundInput(dir.path("bad.wav"), error));
    EXPECT_NE(error.find("bad.wav"), std::string::npos);

    auto tone = openSoundInput("builtin:clip:32x32:2", error);
    ASSERT_TRUE(tone) << error;
    // The last field of the built-in name is seconds: 2 seconds at 22050 Hz gives 44100 frames.
    EXPECT_EQ(tone->frames(), 2u * 22050);
    SoundConverter converter;
    // A three-channel target is refused when the converter is opened.
    EXPECT_FALSE(converter.open(std::move(tone), {22050, 3, 16}, 0, error));
}

}  // namespace
