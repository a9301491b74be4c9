// TaviMix as a program: help, refused command lines, mixes into a new file
// and onto the video itself, and the library's errors on the way out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "clip_writer.h"
#include "decoded_file.h"
#include "support/media_fixtures.h"
#include "support/program_run.h"
#include "support/scratch_dir.h"

namespace {

using qel::test::ProgramRun;

// Each run gets its arguments as one string, and quoted wraps paths so a blank in a scratch path
// stays inside one argument.
ProgramRun taviMix(const std::string &arguments) {
    return qel::test::runProgram("TaviMix", arguments);
}

std::string quoted(const std::string &name) {
    return "'" + name + "'";
}

TEST(MixerProgram, HelpAndRefusedCommandLines) {
    const ProgramRun help = taviMix("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("Usage: TaviMix \"video.tav\" \"sound\" \"output.tav\""),
              std::string::npos);

    // A refused command line ends with status 2, and the message begins with the program's name.
    const ProgramRun wrong = taviMix("v.tav s.wav o.tav /l200");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.output.find("TaviMix: /l (sound compression level) must be 0 to 99"),
              std::string::npos)
        << wrong.output;
}

TEST(MixerProgram, MixesASoundFileInAndOntoTheVideoItself) {
    qel::test::ScratchDir dir;
    decoder_test::ClipSpec clip;
    clip.width = clip.height = 16;
    clip.frames = 10;
    // The writer gives this one track the identifier 100, so 0 is the lowest free identifier for
    // the new sound.
    clip.tracks = {{8000, 1, 4, {}}};  // identifier 100
    const std::string video = dir.path("clip.tav"), output = dir.path("mixed.tav");
    decoder_test::writeClip(clip, video);
    const std::string wav = dir.path("tone.wav");
    qel::test::writeWav(wav, 11025, 2, 11025);

    const ProgramRun added =
        taviMix(quoted(video) + " " + quoted(wav) + " " + quoted(output) + " /l0 /c1 /#0");
    EXPECT_EQ(added.status, 0) << added.output;
    EXPECT_NE(added.output.find("11025 Hz stereo 16-bit, as 11025 Hz mono 16-bit' into track 0"),
              std::string::npos)
        << added.output;
    EXPECT_NE(added.output.find("TaviMix: wrote '" + output + "': 10 frames"), std::string::npos)
        << added.output;
    decoder_test::DecodedFile mixed = decoder_test::decodeFile(output);
    ASSERT_EQ(mixed.error, "");
    ASSERT_EQ(mixed.tracks.size(), 2u);
    EXPECT_EQ(mixed.tracks[1].trackId, 0u);
    EXPECT_EQ(mixed.tracks[1].channels, 1u);
    // The expected size assumes 25 frames per second, so 10 frames last 0.4 s. At 11025 Hz mono
    // that is 4410 samples, or 8820 bytes, equal to 22050 * 10 / 25.
    EXPECT_EQ(mixed.audio[1].size() * 2, 22050u * 10 / 25);  // 0.4 s of 16-bit mono

    // The output exists now: kept without /o, no terminal to ask on.
    const ProgramRun kept = taviMix(quoted(video) + " " + quoted(wav) + " " + quoted(output));
    EXPECT_EQ(kept.status, 1);
    EXPECT_NE(kept.output.find("exists; add /o to overwrite it"), std::string::npos) << kept.output;

    // Track 100 replaced in the video file itself.
    const ProgramRun replaced =
        taviMix(quoted(video) + " " + quoted(wav) + " " + quoted(video) + " /t100 /r8000");
    EXPECT_EQ(replaced.status, 0) << replaced.output;
    mixed = decoder_test::decodeFile(video);
    ASSERT_EQ(mixed.error, "");
    ASSERT_EQ(mixed.tracks.size(), 1u);
    EXPECT_EQ(mixed.tracks[0].trackId, 100u);
    EXPECT_EQ(mixed.tracks[0].channels, 2u);
    EXPECT_FALSE(std::filesystem::exists(video + ".tmp"));
}

TEST(MixerProgram, TheLibrarysErrorsEndTheRun) {
    qel::test::ScratchDir dir;
    const std::string wav = dir.path("tone.wav"), video = dir.path("bad.tav");
    qel::test::writeWav(wav, 8000, 1, 800);
    // 100 bytes of 'x' are not a Tavi file, so the library's error must end the run before the
    // output file is created.
    qel::test::writeBytes(video, std::string(100, 'x'));
    const ProgramRun bad =
        taviMix(quoted(video) + " " + quoted(wav) + " " + quoted(dir.path("out.tav")));
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("TaviMix: Input file isn't a Tavi file."), std::string::npos)
        << bad.output;
    EXPECT_FALSE(std::filesystem::exists(dir.path("out.tav")));

    // A missing sound file also ends with status 1, and the output names that file.
    const ProgramRun noSound = taviMix(quoted(video) + " " + quoted(dir.path("none.wav")) + " " +
                                       quoted(dir.path("out.tav")));
    EXPECT_EQ(noSound.status, 1);
    EXPECT_NE(noSound.output.find("none.wav"), std::string::npos) << noSound.output;
}

}  // namespace
