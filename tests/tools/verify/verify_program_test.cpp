// tavi-verify as a program: its report and exit status on a sound file, a
// damaged one, an encode check and a wrong command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "clip_writer.h"
#include "support/program_run.h"
#include "support/scratch_dir.h"

namespace {

using qel::test::ProgramRun;

// Passes the arguments as one string, so callers wrap paths in single quotes themselves.
ProgramRun verify(const std::string &arguments) {
    return qel::test::runProgram("tavi-verify", arguments);
}

// Searches the program's whole output for the text as a plain substring.
bool has(const ProgramRun &run, const std::string &text) {
    return run.output.find(text) != std::string::npos;
}

TEST(VerifyProgram, ReportsEveryFrameAndTrackOfASoundFile) {
    qel::test::ScratchDir dir;
    decoder_test::ClipSpec plan;
    plan.frames = 5;
    // Five frames with frame 3 forced to be a key frame, plus one mono 8000 Hz track at level 4
    // carrying a single 440 Hz tone of amplitude 3000.
    plan.keyFrames = {3};
    plan.tracks = {{8000, 1, 4, {{440, 3000}}}};
    const std::string path = dir.path("clip.tav");
    decoder_test::writeClip(plan, path);
    const ProgramRun run = verify("'" + path + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(has(run, "5 of 5 declared frames")) << run.output;
    EXPECT_TRUE(has(run, "      3  key")) << run.output;
    EXPECT_TRUE(has(run, "verification: ok, 5 frames and 1 tracks")) << run.output;

    // --summary drops the per-frame lines, so frame 3's key line must be gone. --demo-clip adds
    // the PSNR and per-track SNR comparisons.
    const ProgramRun summary = verify("--summary --demo-clip '" + path + "'");
    EXPECT_EQ(summary.status, 0);
    EXPECT_FALSE(has(summary, "      3  key")) << summary.output;
    EXPECT_TRUE(has(summary, "PSNR of the decoded pictures against the demo's clip"))
        << summary.output;
    EXPECT_TRUE(has(summary, "SNR of track 0 against the demo's tone")) << summary.output;
}

TEST(VerifyProgram, NamesTheFaultOfADamagedFile) {
    qel::test::ScratchDir dir;
    decoder_test::ClipSpec plan;
    plan.frames = 3;
    const std::string path = dir.path("clip.tav");
    decoder_test::writeClip(plan, path);
    std::vector<uint8_t> bytes = qel::test::readBytes(path);
    uint32_t start;
    // Frame f's record offset is read as a 4-byte value at 44 + 4f. It is copied in host byte
    // order.
    std::memcpy(&start, &bytes[44 + 4 * 2], 4);  // frame 2's record, no tracks
    // Overwriting 24 bytes just past the record's start must make verification fail with status 1
    // and name frame 2's Y plane.
    std::memset(&bytes[start + 8], 0xA5, 24);    // inside its Y plane
    qel::test::writeBytes(path, std::string(bytes.begin(), bytes.end()));
    const ProgramRun run = verify("'" + path + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(has(run, "fault: frame 2: Y plane: ")) << run.output;
    EXPECT_TRUE(has(run, "verification FAILED")) << run.output;
}

TEST(VerifyProgram, EncodeCheckComparesEveryFrameWithTheReconstruction) {
    qel::test::ScratchDir dir;
    const ProgramRun run =
        verify("--encode-check '" + dir.path("check.tav") + "' --frames 6 --size 48x32");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(has(run, "6 of 6 frames decode to exactly the encoder's reconstruction"))
        << run.output;
    EXPECT_TRUE(has(run, "PSNR of the decoded pictures")) << run.output;
    EXPECT_TRUE(has(run, "verification: ok")) << run.output;
}

// Bad command lines, including a 1x1 size, give status 2. A file that cannot be opened gives 1,
// and --help gives 0.
TEST(VerifyProgram, WrongCommandLinesAreUsageErrors) {
    EXPECT_EQ(verify("").status, 2);
    EXPECT_EQ(verify("--bogus x.tav").status, 2);
    EXPECT_EQ(verify("--encode-check").status, 2);
    EXPECT_EQ(verify("--encode-check x.tav --size 1x1").status, 2);
    const ProgramRun missing = verify("/nonexistent/x.tav");
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(has(missing, "cannot open /nonexistent/x.tav")) << missing.output;
    EXPECT_EQ(verify("--help").status, 0);
}

}  // namespace
