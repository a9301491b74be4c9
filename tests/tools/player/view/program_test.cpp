// TaviPlay run as the launcher runs it (offscreen, without a sound server):
// the switch list, refused switches, a damaged file and a whole play with
// its summary.
#include <gtest/gtest.h>

#include <fstream>

#include "player_clips.h"
#include "support/program_run.h"

namespace qel::player {
namespace {

using qel::test::runProgram;

std::string Quoted(const std::string &text) {
    return "'" + text + "'";
}

TEST(TaviPlayProgram, HelpListsTheSwitches) {
    const auto run = runProgram("TaviPlay", "--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("/m<n>   simulate a read speed"), std::string::npos) << run.output;
}

TEST(TaviPlayProgram, RefusedSwitchesAndDamagedFilesEndWithTheReason) {
    const auto refused = runProgram("TaviPlay", Quoted(testing::ShortClip()) + " /a9 --no-dialogs");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.output.find("/a9: the scaling mode is 0 to 7"), std::string::npos)
        << refused.output;

    const std::string damaged = testing::ClipFolder::instance().path("cut.tav");
    {
        std::ifstream in(testing::ShortClip(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(damaged, std::ios::binary) << bytes.substr(0, bytes.size() - 8);
    }
    const auto cut = runProgram("TaviPlay", Quoted(damaged) + " --no-dialogs");
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.output.find("TaviPlay: " + damaged + ": "), std::string::npos) << cut.output;
    EXPECT_NE(cut.output.find("truncated"), std::string::npos) << cut.output;
}

TEST(TaviPlayProgram, PlaysToTheEndAndSumsUp) {
    const auto run =
        runProgram("TaviPlay", Quoted(testing::ShortClip()) + " /l2 /s /! /#12345 --no-dialogs");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Frames shown: 12 of 12"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Playing time: 1.200 seconds"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace qel::player
