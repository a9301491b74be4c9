// The sound a mix reads: pieces, loops, conversion, headerless samples, a
// track of another Tavi file; and the track a new sound goes into.
#include "mix_sound.h"

#include <gtest/gtest.h>

#include <cmath>

#include "clip_writer.h"
#include "decoded_file.h"
#include "support/media_fixtures.h"
#include "support/scratch_dir.h"
#include "track_choice.h"

namespace qel::mixer {
namespace {

using qel::test::ScratchDir;

// Everything the sound delivers, asked for in blocks of `block` frames, up
// to `limit` frames.
std::vector<int16_t> drain(MixSound &sound, uint32_t channels, size_t limit = 1 << 20,
                           uint32_t block = 1000) {
    // readAudio counts bytes, so a request is twice the sample count and got / 2 samples are kept.
    // A short read means the sound has ended. The limit is checked only between blocks, so the
    // result can pass it by less than one block. With blocks of 1000 frames, a limit of 20000
    // stops a loop at exactly 20000.
    TaviAudioParams p = sound.params(0);
    std::vector<int16_t> all, buffer(block * channels);
    while (all.size() < limit * channels) {
        const uint32_t got =
            p.readAudio(nullptr, p.userData, buffer.data(), uint32_t(buffer.size() * 2));
        all.insert(all.end(), buffer.begin(), buffer.begin() + got / 2);
        if (got < buffer.size() * 2) break;
    }
    return all;
}

MixOptions soundOptions(const std::string &sound) {
    MixOptions o;
    o.sound = sound;
    return o;
}

TEST(MixSound, PiecesLoopsAndConversionOfASoundFile) {
    ScratchDir dir;
    const std::string wav = dir.path("tone.wav");
    // 8000 stereo frames at 8000 Hz make one second.
    test::writeWav(wav, 8000, 2, 8000);  // one second
    const struct {
        const char *name;
        void (*set)(MixOptions &);
        uint32_t channels;
        size_t frames;
    } cases[] = {
        {"as it is", [](MixOptions &) {}, 2, 8000},
        {"a piece", [](MixOptions &o) { o.startMs = 250, o.endMs = 750; }, 2, 4000},
        {"from a start", [](MixOptions &o) { o.startMs = 900; }, 2, 800},
        {"skipped bytes", [](MixOptions &o) { o.skipBytes = 4 * 1000; }, 2, 7000},
        {"looped", [](MixOptions &o) { o.loop = true; }, 2, 20000},
        {"a looped piece", [](MixOptions &o) { o.loop = true, o.endMs = 100; }, 2, 20000},
        {"mono", [](MixOptions &o) { o.channels = 1; }, 1, 8000},
        {"double rate", [](MixOptions &o) { o.rate = 16000; }, 2, 16000},
        {"taken as 4000 Hz", [](MixOptions &o) { o.inputRate = 4000, o.rate = 8000; }, 2, 16000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MixOptions o = soundOptions(wav);
        c.set(o);
        MixSound sound;
        std::string error;
        ASSERT_TRUE(sound.open(o, error)) << error;
        // The identifier passed to params comes back unchanged, and the level is 4 when no level
        // is given.
        const TaviAudioParams p = sound.params(7);
        EXPECT_EQ(p.trackId, 7u);
        EXPECT_EQ(p.channels, c.channels);
        EXPECT_EQ(p.level, 4u);
        const std::vector<int16_t> samples = drain(sound, c.channels, 20000);
        // A tolerance of 16 frames allows for the edges of cutting and rate conversion.
        EXPECT_NEAR(double(samples.size() / c.channels), double(c.frames), 16.0);
        EXPECT_FALSE(sound.failed());
    }
}

TEST(MixSound, HeaderlessSamplesFromBehindTheSkippedBytes) {
    ScratchDir dir;
    const std::string raw = dir.path("samples.raw");
    std::string bytes;
    // Each sample is i * 30 - 15000, written low byte first.
    for (int i = 0; i < 1000; i++) {
        const auto v = int16_t(i * 30 - 15000);
        bytes += char(v & 0xFF);
        bytes += char((v >> 8) & 0xFF);
    }
    test::writeBytes(raw, bytes);
    MixOptions o = soundOptions(raw);
    o.treatAs = 3;  // 16-bit mono
    o.inputRate = 8000;
    // 200 bytes are 100 16-bit samples, so 900 remain, and output sample i should equal input
    // sample i + 100.
    o.skipBytes = 200;
    MixSound sound;
    std::string error;
    ASSERT_TRUE(sound.open(o, error)) << error;
    EXPECT_EQ(sound.params(0).sampleRate, 8000u);
    const std::vector<int16_t> samples = drain(sound, 1);
    ASSERT_EQ(samples.size(), 900u);
    for (size_t i = 0; i < samples.size(); i++)
        ASSERT_NEAR(samples[i], (int(i) + 100) * 30 - 15000, 1) << i;
}

TEST(MixSound, ATrackOfAnotherTaviFile) {
    ScratchDir dir;
    decoder_test::ClipSpec clip;
    clip.frames = 5;
    clip.tracks = {{8000, 1, 4, {}}, {11025, 2, 4, {}}};
    const std::string tavi = dir.path("sound.tav");
    decoder_test::writeClip(clip, tavi);
    const decoder_test::DecodedFile decoded = decoder_test::decodeFile(tavi);
    ASSERT_EQ(decoded.error, "");

    MixOptions o = soundOptions(tavi);
    // Tracks are counted from 1 here, so 2 picks the 11025 Hz stereo track. Its samples must match
    // the decoder's second track within 1.
    o.inputTrack = 2;
    MixSound sound;
    std::string error;
    ASSERT_TRUE(sound.open(o, error)) << error;
    EXPECT_EQ(sound.params(0).sampleRate, 11025u);
    EXPECT_EQ(sound.params(0).channels, 2u);
    const std::vector<int16_t> samples = drain(sound, 2);
    ASSERT_EQ(samples.size(), decoded.audio[1].size());
    for (size_t i = 0; i < samples.size(); i++)
        ASSERT_NEAR(samples[i], decoded.audio[1][i], 1) << i;

    o.inputTrack = 3;
    EXPECT_FALSE(MixSound().open(o, error));
    EXPECT_EQ(error, tavi + ": has no audio track 3 (it has 2)");
}

TEST(MixSound, SoundsThatCannotBeRead) {
    ScratchDir dir;
    const std::string wav = dir.path("tone.wav");
    test::writeWav(wav, 8000, 1, 100);
    MixOptions o = soundOptions(wav);
    o.inputTrack = 2;
    std::string error;
    EXPECT_FALSE(MixSound().open(o, error));
    // A sound file counts as a single track, so any /i other than its one track is refused with
    // this message.
    EXPECT_EQ(error, wav + ": a sound file has one track (/i2 applies to Tavi files)");

    test::writeBytes(dir.path("text.txt"), "no sound in here");
    EXPECT_FALSE(MixSound().open(soundOptions(dir.path("text.txt")), error));
    EXPECT_NE(error.find("not a sound file"), std::string::npos) << error;
    EXPECT_FALSE(MixSound().open(soundOptions(dir.path("missing.wav")), error));
}

// The result is the lowest identifier from 0 up that the list lacks, whatever the order or
// duplicates. For example, {2, 0, 1, 1} leaves 3 and {0, 3} leaves 1.
TEST(TrackChoice, ANewSoundTakesTheLowestFreeIdentifier) {
    EXPECT_EQ(freeTrackId({}), 0u);
    EXPECT_EQ(freeTrackId({0}), 1u);
    EXPECT_EQ(freeTrackId({2, 0, 1, 1}), 3u);
    EXPECT_EQ(freeTrackId({100, 101}), 0u);
    EXPECT_EQ(freeTrackId({1, 3}), 0u);
    EXPECT_EQ(freeTrackId({0, 3}), 1u);

    ScratchDir dir;
    decoder_test::ClipSpec clip;
    clip.frames = 2;
    clip.tracks = {{8000, 1, 4, {}}, {8000, 1, 4, {}}};
    decoder_test::writeClip(clip, dir.path("two.tav"));
    // The writer numbers its tracks from 100. A file too short to hold a header, or a missing
    // file, yields no identifiers.
    EXPECT_EQ(trackIdentifiers(dir.path("two.tav")), (std::vector<uint32_t>{100, 101}));
    test::writeBytes(dir.path("short.tav"), "TAVi");
    EXPECT_TRUE(trackIdentifiers(dir.path("short.tav")).empty());
    EXPECT_TRUE(trackIdentifiers(dir.path("missing.tav")).empty());
}

}  // namespace
}  // namespace qel::mixer
