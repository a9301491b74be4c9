// The sound source: files as they are, their conversions, the piece its
// parameters choose, headerless input, its switches and its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "platform/messages.h"
#include "sound_fixture.h"

namespace {

using namespace qel::test;

// Closing through the deleter releases the source on every return path, including a failed ASSERT.
struct CloseSource {
    void operator()(SFileHandle *source) const { SFileClose(source); }
};
using Source = std::unique_ptr<SFileHandle, CloseSource>;

// The nine values go to SFileOpen in the order of the switches /r /b /c /d /s /e /u /k /y, as the
// command-line test below reads them; {} leaves all of them zero.
Source openSource(const std::string &name, const int32_t (&s)[9]) {
    return Source(SFileOpen(name.c_str(), s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]));
}

// Everything the source delivers, in requests of chunk bytes.
Bytes readAll(SFileHandle *source, uint32_t chunk = 1000) {
    Bytes all, buffer(chunk);
    // Stops on endOfData, or on an empty return if that flag is never set, so a stalled source
    // cannot loop forever. Every return must be whole frames.
    while (!source->endOfData) {
        const uint32_t got = SFileGet(source, buffer.data(), chunk);
        EXPECT_EQ(got % source->frameBytes, 0u);
        if (got == 0) break;
        all.insert(all.end(), buffer.begin(), buffer.begin() + got);
    }
    return all;
}

class SoundSourceTest : public ::testing::Test {
protected:
    ScratchDir dir_;
    std::string wav_ = dir_.path("sound.wav");
};

TEST_F(SoundSourceTest, DeliversAFileAsItIsAndStartsAgainOnReset) {
    const WavFormat format{22050, 2, 16};
    const Bytes sound = testSound(format, 5000);
    writeWav(wav_, format, sound);
    Source source = openSource(wav_, {});
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->sampleRate, 22050u);
    EXPECT_EQ(source->bits, 16u);
    EXPECT_EQ(source->channels, 2u);
    EXPECT_EQ(source->frameBytes, 4u);
    EXPECT_EQ(source->length, sound.size());
    // 1003 is not a multiple of the 4-byte frame, so each request can return at most 1000 bytes.
    EXPECT_EQ(readAll(source.get(), 1003), sound);  // whole frames of each request
    uint8_t byte = 0;
    // Once the end is reached, any further request returns nothing until SFileReset clears
    // endOfData and position.
    EXPECT_EQ(SFileGet(source.get(), &byte, 1), 0u);
    SFileReset(source.get());
    EXPECT_EQ(source->endOfData, 0u);
    EXPECT_EQ(source->position, 0u);
    EXPECT_EQ(readAll(source.get()), sound);
}

TEST_F(SoundSourceTest, ConvertsWidthAndChannels) {
    // Left and right: 16-bit values; mono is their average rounded down, 8 bits
    // the nearest step.
    const Bytes stereo16 = sixteenBit({1000, -1000, 32767, 32767, -32768, -32767, 0x1280, 0x1300});
    writeWav(wav_, {8000, 2, 16}, stereo16);
    // {0, 8, 1} keeps the rate and asks for 8 bits and one channel.
    Source mono8 = openSource(wav_, {0, 8, 1});
    ASSERT_NE(mono8, nullptr);
    EXPECT_EQ(mono8->frameBytes, 1u);
    EXPECT_EQ(readAll(mono8.get()), (Bytes{0x80, 0xFF, 0x00, 0x93}));

    const std::string eight = dir_.path("eight.wav");
    writeWav(eight, {8000, 1, 8}, {0x00, 0x80, 0xFF});
    Source stereo = openSource(eight, {0, 16, 2});
    ASSERT_NE(stereo, nullptr);
    // Each byte becomes (b - 128) * 256 in both channels, so 0xFF gives 127 * 256 = 32512.
    EXPECT_EQ(readAll(stereo.get()), sixteenBit({-32768, -32768, 0, 0, 32512, 32512}));
    Source same = openSource(eight, {});
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->bits, 8u);
    EXPECT_EQ(readAll(same.get()), (Bytes{0x00, 0x80, 0xFF}));
}

TEST_F(SoundSourceTest, ConvertsTheRateThroughTheResampler) {
    // One second of a 440 Hz tone at 44100 Hz, to 22050 Hz.
    const int frames = 44100;
    std::vector<int> values;
    for (int i = 0; i < frames; ++i)
        values.push_back(int(std::lround(10000 * std::sin(2 * M_PI * 440 * i / 44100.0))));
    writeWav(wav_, {44100, 1, 16}, sixteenBit(values));
    Source source = openSource(wav_, {22050});
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->sampleRate, 22050u);
    // Half the frames of 2 bytes each; the length is known before any sample is read.
    EXPECT_EQ(source->length, 22050u * 2);
    const Bytes out = readAll(source.get(), 4096);
    ASSERT_EQ(out.size(), 22050u * 2);
    // Away from the edges the tone is there, at the new rate.
    double error = 0;
    // The first and last 1000 samples are skipped because the resampler's edges need not match the
    // tone.
    for (int i = 1000; i < 21000; ++i) {
        const double expected = 10000 * std::sin(2 * M_PI * 440 * i / 22050.0);
        error = std::max(error, std::abs(sampleAt(out, size_t(i)) - expected));
    }
    EXPECT_LT(error, 200);
    // A reset must restart the resampler too: the second pass yields the same bytes as the first.
    SFileReset(source.get());
    EXPECT_EQ(readAll(source.get(), 4096), out);
}

TEST_F(SoundSourceTest, SkipStartAndEndChooseThePiece) {
    std::vector<int> ramp(1000);
    for (int i = 0; i < 1000; ++i) ramp[size_t(i)] = i;
    // Each sample's value is its index, so a piece is recognisable by its first and last values.
    writeWav(wav_, {1000, 1, 16}, sixteenBit(ramp));  // a sample per millisecond
    auto piece = [](int from, int to) {
        std::vector<int> values;
        for (int i = from; i < to; ++i) values.push_back(i);
        return sixteenBit(values);
    };
    struct Case {
        int32_t s5, s6, s8;
        Bytes expected;
    };
    const Case cases[] = {
        {100, 200, 0, piece(100, 200)},
        {100, 0, 0, piece(100, 1000)},
        {0, 5000, 0, piece(0, 1000)},     // an end beyond the file: its end
        {100, 200, 21, piece(110, 210)},  // 21 bytes: 10 whole frames skipped
    };
    for (const Case &c : cases) {
        // The fields named s5, s6 and s8 go to the start, end and skip positions of the nine
        // values.
        Source source = openSource(wav_, {0, 0, 0, 0, c.s5, c.s6, 0, c.s8, 0});
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(readAll(source.get()), c.expected) << c.s5 << " " << c.s6 << " " << c.s8;
    }
    // An input rate override stretches the milliseconds: 500 samples a second.
    Source slow = openSource(wav_, {0, 0, 0, 500, 100, 200, 0, 0, 0});
    ASSERT_NE(slow, nullptr);
    EXPECT_EQ(slow->sampleRate, 500u);
    // At 500 samples a second, 100 and 200 milliseconds fall on samples 50 and 100.
    EXPECT_EQ(readAll(slow.get()), piece(50, 100));
}

TEST_F(SoundSourceTest, ReadsHeaderlessSamplesFromAnyByte) {
    const std::string raw = dir_.path("sound.raw");
    writeFile(raw, {0xEE, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00});
    // 16-bit stereo behind one skipped byte, at the default rate.
    Source source = openSource(raw, {0, 0, 0, 0, 0, 0, 0, 1, 4});
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->sampleRate, 22050u);
    EXPECT_EQ(source->channels, 2u);
    EXPECT_EQ(readAll(source.get()), sixteenBit({1, 2, 3, 4}));
    // The same bytes as 8-bit mono at 8000 samples a second.
    Source bytes = openSource(raw, {0, 0, 0, 8000, 0, 0, 0, 0, 1});
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->sampleRate, 8000u);
    EXPECT_EQ(readAll(bytes.get()), (Bytes{0xEE, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00}));
}

TEST_F(SoundSourceTest, RefusesWhatItCannotReadWithAMessage) {
    writeWav(wav_, {8000, 1, 16}, sixteenBit({1, 2, 3}));
    const std::string text = dir_.path("text.wav");
    writeFile(text, {'n', 'o', 't', ' ', 's', 'o', 'u', 'n', 'd'});
    struct Case {
        const char *what;
        std::string name;
        int32_t s[9];
        const char *message;
    };
    // The ratio case asks for 1000 Hz output from an input rate of 1, a factor of 1000. The file
    // holds three samples at 8000 Hz, so a start at 1000 ms lies beyond it.
    const Case cases[] = {
        {"missing file", dir_.path("missing.wav"), {}, "missing.wav"},
        {"not a sound file", text, {}, "text.wav"},
        {"no name", "", {}, "no sound file"},
        {"negative rate", wav_, {-5}, "output rate (/r)"},
        {"bits", wav_, {0, 12}, "output bits (/b)"},
        {"channels", wav_, {0, 0, 3}, "output channels (/c)"},
        {"ratio", wav_, {1000, 0, 0, 1}, "at most 256 times"},
        {"end before start", wav_, {0, 0, 0, 0, 50, 20}, "must lie after the start"},
        {"start beyond the end", wav_, {0, 0, 0, 0, 1000}, "beyond the end"},
        {"data rate", wav_, {0, 0, 0, 0, 0, 0, 4}, "data rate"},
        {"headerless format", wav_, {0, 0, 0, 0, 0, 0, 0, 0, 5}, "headerless input format (/y)"},
    };
    for (const Case &c : cases) {
        // The capture is made inside the loop, so each case sees only its own message box.
        qel::platform::ScriptedMessageBoxes boxes;
        EXPECT_EQ(openSource(c.name, c.s), nullptr) << c.what;
        ASSERT_EQ(boxes.shown().size(), 1u) << c.what;
        EXPECT_NE(boxes.shown()[0].text.find(c.message), std::string::npos)
            << c.what << ": " << boxes.shown()[0].text;
    }
}

TEST(SoundCommandLines, ReadTheNineSwitchesAndTheWritersOwn) {
    // The switches are removed from the line, leaving the two file names with the spaces of the
    // expected string below. /l sets the level, and /p sets the flag.
    char line[] = "in.wav /r22050 /b8 /c1 /d11025 /s5 /e900 /u0 /k4 /y2 /l55 /p out.zrv";
    int32_t level = 0, flag = 0, s[9];
    CSFileCommandline(line, &level, &flag, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &s[7],
                      &s[8]);
    EXPECT_EQ(level, 55);
    EXPECT_EQ(flag, 1);
    const int32_t expected[9] = {22050, 8, 1, 11025, 5, 900, 0, 4, 2};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(s[i], expected[i]) << i;
    EXPECT_EQ(std::string(line), "in.wav" + std::string(12, ' ') + "out.zrv");

    char defaults[] = "in.wav";
    CSFileCommandline(defaults, &level, &flag, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6],
                      &s[7], &s[8]);
    // Without /l the level is 104, and without /p the flag is 0.
    EXPECT_EQ(level, 104);
    EXPECT_EQ(flag, 0);

    // The mixer's "non-sound" choice becomes a data rate from /d.
    char nonSound[] = "/y5 /d8000";
    SFileCommandLine(nonSound, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &s[7], &s[8]);
    // The /d rate of 8000 becomes a data rate of 8000 * 8 = 64000, and the headerless format is
    // cleared to 0.
    EXPECT_EQ(s[6], 64000);
    EXPECT_EQ(s[8], 0);
}

}  // namespace
