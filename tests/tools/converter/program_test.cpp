// TaviConv as a program: help, exit status and messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "clip_writer.h"
#include "support/program_run.h"
#include "support/scratch_dir.h"

namespace {

using qel::test::ProgramRun;

// Every test below goes through this helper, passing the whole command line as one string, so the
// callers wrap scratch paths in single quotes to keep them as single arguments.
ProgramRun taviConv(const std::string &arguments) {
    return qel::test::runProgram("TaviConv", arguments);
}

TEST(ConverterProgram, HelpCommandLineErrorsAndAConversion) {
    const ProgramRun help = taviConv("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("TaviConv input.tav output.png"), std::string::npos);

    // The two names and /z are accepted, but /f is refused, and a refused command line ends with
    // status 2. That keeps it apart from status 1, which a file that fails to open gives.
    const ProgramRun wrong = taviConv("a.tav b.png /z /f25");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.output.find("TaviConv: /f (force frame rate) is not supported"),
              std::string::npos)
        << wrong.output;

    qel::test::ScratchDir dir;
    const ProgramRun missing =
        taviConv("'" + dir.path("none.tav") + "' '" + dir.path("x.png") + "' /z");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("Error: " + dir.path("none.tav") + ": cannot open"),
              std::string::npos)
        << missing.output;

    // This builds a 3-frame clip with one track whose first two fields are an 8000 Hz rate and one
    // channel, the same field order the mixer tests read back through the decoder.
    decoder_test::ClipSpec plan;
    plan.frames = 3;
    plan.tracks = {{8000, 1, 4, {{440, 3000}}}};
    decoder_test::writeClip(plan, dir.path("in.tav"));
    const ProgramRun done =
        taviConv("'" + dir.path("in.tav") + "' '" + dir.path("out.png") + "' /z /#0");
    EXPECT_EQ(done.status, 0) << done.output;
    EXPECT_NE(done.output.find("3 pictures, 1 sound files written"), std::string::npos)
        << done.output;
    // Pictures take the output stem plus a four-digit frame number, so the third of three frames
    // (counted from 0) is out0002.png. The sound file keeps the bare stem with .wav.
    EXPECT_TRUE(std::filesystem::exists(dir.path("out0002.png")));
    EXPECT_TRUE(std::filesystem::exists(dir.path("out.wav")));
}

}  // namespace
