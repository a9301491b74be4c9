/*
 * Checks that ProbeVideo classifies a file by its first four bytes into Tavi, outdated Tavi,
 * Zarvel or not video. It probes the first name of a selection text, resolved against the given
 * folder unless the name is absolute. Only an outdated Tavi file shows a box; missing files,
 * folders and pipes quietly count as not video.
 */
#include "model/probe.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fixture.h"

namespace qel::launcher {
namespace {

using Probe = testing::LauncherTest;

// Matching is case-sensitive and needs all four bytes, so "TAV" alone is not video. In these cases
// "TAVf" to "TAVi" are current Tavi, the neighbours "TAVe" and "TAVj" are outdated, and only
// "ZRV2" and "ZRV4" are Zarvel.
TEST_F(Probe, ClassifiesByTheFirstFourBytes) {
    const struct {
        std::string bytes;
        ProbeResult result;
    } cases[] = {
        {"TAVf", ProbeResult::TaviVideo},        {"TAVg....", ProbeResult::TaviVideo},
        {"TAVh....", ProbeResult::TaviVideo},    {"TAVi....", ProbeResult::TaviVideo},
        {"TAVe....", ProbeResult::OldTaviVideo}, {"TAVj", ProbeResult::OldTaviVideo},
        {"TAV", ProbeResult::NotVideo},          {"ZRV2....", ProbeResult::ZarvelVideo},
        {"ZRV4", ProbeResult::ZarvelVideo},      {"ZRV3....", ProbeResult::NotVideo},
        {"RIFF....", ProbeResult::NotVideo},     {"", ProbeResult::NotVideo},
        {"tavi....", ProbeResult::NotVideo},
    };
    for (const auto &c : cases) {
        platform::ScriptedMessageBoxes boxes;
        // Rewrites the same file for each case, so each probe sees only that case's bytes.
        File("probe.bin", c.bytes);
        EXPECT_EQ(ProbeVideo("probe.bin", dir_.dir().string()), c.result) << c.bytes;
        // Only an outdated Tavi file is reported, once.
        const size_t expectedBoxes = c.result == ProbeResult::OldTaviVideo ? 1 : 0;
        ASSERT_EQ(boxes.shown().size(), expectedBoxes) << c.bytes;
        if (expectedBoxes) {
            EXPECT_EQ(boxes.shown()[0].text, kOldTaviMessage);
            EXPECT_EQ(boxes.shown()[0].caption, "Error");
        }
    }
}

TEST_F(Probe, ReadsTheFirstNameOfATextInTheCurrentFolder) {
    const std::string folder = dir_.dir().string();
    Tavi("my clip.tav");
    Zarvel("sub/old.zrv");
    EXPECT_EQ(ProbeVideo("\"my clip.tav\"", folder), ProbeResult::TaviVideo);
    EXPECT_EQ(ProbeVideo("my clip.tav", folder), ProbeResult::TaviVideo);
    // Only the first name is probed, so the Zarvel file decides the result even though a Tavi file
    // follows.
    EXPECT_EQ(ProbeVideo("\"sub/old.zrv\" \"my clip.tav\"", folder), ProbeResult::ZarvelVideo);
    EXPECT_EQ(ProbeVideo("\"" + folder + "/sub/old.zrv\"", "/elsewhere"), ProbeResult::ZarvelVideo);
    EXPECT_EQ(ProbeVideo("my clip.tav", "/elsewhere"), ProbeResult::NotVideo);
    EXPECT_EQ(ProbeVideo("missing.tav", folder), ProbeResult::NotVideo);
    EXPECT_EQ(ProbeVideo("", folder), ProbeResult::NotVideo);
    // Not files: a folder, and a pipe that no one writes (opening it would wait).
    std::filesystem::create_directories(dir_.path("folder.tav"));
    EXPECT_EQ(ProbeVideo("folder.tav", folder), ProbeResult::NotVideo);
    // Opening a FIFO for reading blocks until a writer appears, so this test would hang rather
    // than fail if the probe opened non-regular files.
    ASSERT_EQ(::mkfifo(dir_.path("pipe.tav").c_str(), 0600), 0);
    EXPECT_EQ(ProbeVideo("pipe.tav", folder), ProbeResult::NotVideo);
    // None of these inputs may show a box; only outdated Tavi files are reported.
    EXPECT_TRUE(boxes_.shown().empty());
}

}  // namespace
}  // namespace qel::launcher
