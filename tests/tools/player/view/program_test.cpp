// TaviPlay run as the launcher runs it (offscreen, without a sound server):
// the switch list, refused switches, a damaged file and a whole play with
// its summary.
#include <gtest/gtest.h>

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

    // One file of each kind of damage: the reason on the terminal, status 1.
    for (const testing::DamagedFile &d : testing::DamagedCopies(testing::ShortClip(), "program")) {
        if (d.what != "truncated" && d.what != "magic" && d.what != "index-order" &&
            d.what != "plane")
            continue;
        SCOPED_TRACE(d.what);
        const auto run = runProgram("TaviPlay", Quoted(d.path) + " --no-dialogs");
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(d.path + ": "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(d.message), std::string::npos) << run.output;
    }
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
