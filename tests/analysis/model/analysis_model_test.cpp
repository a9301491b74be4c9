/*
 * Exercises AnalysisModel end to end on real Tavi and Zarvel files written into a temporary folder
 * per test, with ScriptedMessageBoxes and ScriptedShell in place of the platform so each test can
 * read back the boxes shown and the targets opened. Each test loads a file first, since captions,
 * series, view, Y range and values text all derive from the loaded index. It then drives the model
 * through Execute, Scroll, Resize or status-bar clicks and checks the recomputed state. The last
 * test also covers HelpPagePath and OpenHelpPage directly and through the model's Help command.
 */
#include "model/analysis_model.h"

#include <gtest/gtest.h>

#include "../common/video_files.h"
#include "model/help_page.h"
#include "model/values_text.h"
#include "platform/messages.h"
#include "platform/shell.h"

namespace qel::analysis {
namespace {

using platform::ScriptedMessageBoxes;
using platform::ScriptedShell;
using platform::ShellResult;
using testing::Frame;
using testing::TaviFile;
using testing::TempFolder;
using testing::ZarvelFile;
namespace mb = platform::mb;

TEST(AnalysisModel, LoadingCompletesTheNameAndSetsTheCaptions) {
    TempFolder dir("load");
    TaviFile{'i', 30, 1, 0, {{10000, true}, {5000}}}.write(dir / "clip.tav");
    ScriptedMessageBoxes boxes;
    AnalysisModel model;
    EXPECT_EQ(model.WindowCaption(), "QEL Video Analysis");
    // The name has no extension, so the loader completes it to clip.tav, which FilePath then
    // reports.
    ASSERT_TRUE(model.LoadFile((dir / "clip").string()));
    EXPECT_EQ(model.FilePath(), (dir / "clip.tav").string());
    EXPECT_EQ(model.WindowCaption(), "QEL Video Analysis: clip.tav");
    EXPECT_EQ(model.ChartTitle(), "clip.tav");
    EXPECT_EQ(model.YAxisTitle(), "Bytes Per Second");
    EXPECT_EQ(model.Series().PerFrame.size(), 2u);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(AnalysisModel, AFailedLoadShowsTheErrorBox) {
    TempFolder dir("fail");
    std::ofstream(dir / "text.tav") << "not a video";
    TaviFile{'i', 0, 1, 0, {{100}}}.write(dir / "zero.tav");  // zero frame rate
    // The four names cover a missing file, an empty name, a file that is not a video and a Tavi
    // file with a zero rate; each must fail with the same single box and leave no series.
    for (const std::string &name : {(dir / "missing").string(), std::string(),
                                    (dir / "text.tav").string(), (dir / "zero.tav").string()}) {
        // A fresh script per name, so shown() holds only this load's boxes.
        ScriptedMessageBoxes boxes;
        AnalysisModel model;
        EXPECT_FALSE(model.LoadFile(name)) << name;
        EXPECT_FALSE(model.Loaded());
        const auto shown = boxes.shown();
        ASSERT_EQ(shown.size(), 1u) << name;
        EXPECT_EQ(shown[0].text, "Error loading QEL video file.");
        EXPECT_EQ(shown[0].caption, "QEL Video Analysis Error");
        EXPECT_EQ(shown[0].flags, mb::Ok | mb::IconError);
        EXPECT_TRUE(model.Series().PerFrame.empty());
    }
}

// Flattens ChartPoints into pairs so whole series compare with EXPECT_EQ and print on failure.
std::vector<std::pair<double, double>> Points(const std::vector<ChartPoint> &points) {
    std::vector<std::pair<double, double>> pairs;
    for (const ChartPoint &p : points) pairs.emplace_back(p.x, p.y);
    return pairs;
}

TEST(AnalysisModel, SwitchingTheUnitRecomputesAndResetsTheView) {
    TempFolder dir("unit");
    TaviFile file;
    // Sizes run from 400 to 688 and repeat every 37 frames, with a key frame every 12th, at the
    // default 30/1 rate.
    for (uint32_t i = 0; i < 200; ++i) file.frames.push_back({400 + 8 * (i % 37), i % 12 == 0});
    file.write(dir / "unit.tav");
    AnalysisModel model;
    ASSERT_TRUE(model.LoadFile((dir / "unit.tav").string()));
    const RateSeries first = model.Series();
    // Item 15 of the popup menu must be the unit switch; its caption names the unit it switches
    // to, not the current one.
    const MenuItem &unitItem = PopupMenuItems()[15];
    ASSERT_EQ(unitItem.Action, Command::SwitchUnit);
    EXPECT_EQ(model.CaptionOf(unitItem), "Show as Bytes Per Frame");

    // Zooming and scrolling first shows that switching the unit resets the view to XMin 1 and
    // width 14.
    model.Execute(Command::ZoomOut);
    model.Scroll(50);
    const uint64_t version = model.SeriesVersion();
    model.Execute(Command::SwitchUnit);
    EXPECT_FALSE(model.PerSecondMode());
    EXPECT_NE(model.SeriesVersion(), version);
    EXPECT_EQ(model.CaptionOf(unitItem), "Show as Bytes Per Second");
    EXPECT_EQ(model.YAxisTitle(), "Bytes Per Frame");
    EXPECT_EQ(model.Series().PerFrame[0].y, 400);
    // In bytes per frame the 1x line becomes 150000 × 3333 / 100000 = 4999.5, 3333 being the frame
    // time for 30/1.
    EXPECT_EQ(model.Series().Lines.Rate1x, 4999.5);
    EXPECT_EQ(model.View().XMin(), 1);
    EXPECT_EQ(model.View().ViewWidth(), 14);

    // Switching back must reproduce the first series exactly, so the two conversions lose nothing.
    model.Execute(Command::SwitchUnit);
    EXPECT_EQ(Points(model.Series().PerFrame), Points(first.PerFrame));
    EXPECT_EQ(Points(model.Series().Average), Points(first.Average));
    EXPECT_EQ(Points(model.Series().KeyFrames), Points(first.KeyFrames));
    EXPECT_EQ(model.Series().PeakValue, first.PeakValue);
}

TEST(AnalysisModel, AReloadThatFailsKeepsTheIndexReadBefore) {
    TempFolder dir("reload");
    TaviFile{'i', 30, 1, 0, {{10000, true}, {5000}}}.write(dir / "gone.tav");
    ScriptedMessageBoxes boxes;
    AnalysisModel model;
    ASSERT_TRUE(model.LoadFile((dir / "gone.tav").string()));
    // The file is gone before SwitchUnit rereads it; the failed read must show no box and keep the
    // two frames read earlier.
    std::filesystem::remove(dir / "gone.tav");
    model.Execute(Command::SwitchUnit);
    EXPECT_TRUE(boxes.shown().empty());
    ASSERT_EQ(model.Series().PerFrame.size(), 2u);
    EXPECT_EQ(model.Series().PerFrame[0].y, 10000);  // now in bytes per frame
    EXPECT_EQ(model.Index().FrameCount, 2);
}

TEST(AnalysisModel, TogglesAndTheYRangeFollowTheLinesShown) {
    TempFolder dir("toggles");
    TaviFile{'i', 30, 1, 0, {{3000, true}, {3000}}}.write(dir / "t.tav");  // peak 90009 B/s
    AnalysisModel model;
    ASSERT_TRUE(model.LoadFile((dir / "t.tav").string()));
    // Right after loading, every menu item is in its CheckedAtStart state.
    for (const MenuItem &item : PopupMenuItems())
        EXPECT_EQ(model.IsChecked(item.Action), item.CheckedAtStart) << item.Caption;
    // With the lines shown at start the range tops at 300000, well above the 90009 peak.
    EXPECT_EQ(model.YRange().Maximum, 300000);

    const Command toggles[] = {Command::ShowLegend,  Command::ShowValues,  Command::ShowGrid,
                               Command::ShowAverage, Command::Show2xCdRom, Command::Show4xCdRom,
                               Command::ShowDvd,     Command::Show1xCdRom};
    // Each toggle flips its check, and Execute reports true for it.
    for (Command c : toggles) {
        const bool before = model.IsChecked(c);
        EXPECT_TRUE(model.Execute(c));
        EXPECT_NE(model.IsChecked(c), before);
    }
    EXPECT_TRUE(model.LegendVisible());
    EXPECT_TRUE(model.ValuesVisible());
    EXPECT_TRUE(model.GridVisible());
    EXPECT_FALSE(model.AverageVisible());
    EXPECT_EQ(model.YRange().Maximum, 1250000);  // 4x, DVD and 1x on
    model.Execute(Command::ShowDvd);
    model.Execute(Command::Show4xCdRom);
    // With only the 1x line left, the range is 150000.
    EXPECT_EQ(model.YRange().Maximum, 150000);
    model.Execute(Command::Show1xCdRom);
    EXPECT_EQ(model.YRange().Maximum, 91000);  // the peak alone

    // Execute returns false for these five commands, unlike every toggle above.
    for (Command c : {Command::Close, Command::CopyGraph, Command::CopyValues, Command::PrintGraph,
                      Command::None})
        EXPECT_FALSE(model.Execute(c));
}

TEST(AnalysisModel, ValuesTextAndFrameDetails) {
    TempFolder dir("values");
    // The negative rate field -3333 gives a frame time of 3333; bit 0 of 10001 is the key flag, so
    // the sizes are 10000 and 2000.
    ZarvelFile{'4', -3333, {10001, 2000}}.write(dir / "two.zrv");
    ScriptedMessageBoxes boxes;
    AnalysisModel model;
    ASSERT_TRUE(model.LoadFile((dir / "two.zrv").string()));
    // Bytes per second is size × 100000 / 3333, truncated: 10000 gives 300030 and 2000 gives
    // 60006; every line ends in CR LF.
    EXPECT_EQ(model.ValuesText(), "QEL Video File: " + (dir / "two.zrv").string() +
                                      "\r\n"
                                      "\r\n"
                                      "Frame\tSize\tBytes per Second\tKey frame?\r\n"
                                      "1\t10000\t300030\tYes\r\n"
                                      "2\t2000\t60006\tNo\r\n");
    model.Execute(Command::SwitchUnit);  // the text does not depend on the unit
    EXPECT_EQ(model.ValuesText(), ValuesText(model.FilePath(), model.Index()));
    EXPECT_NE(model.ValuesText().find("1\t10000\t300030\tYes\r\n"), std::string::npos);

    // Frames are numbered from 1: 0 and 3 fall outside the two frames and show nothing, while 2
    // shows one box.
    EXPECT_FALSE(model.ShowFrameDetails(0));
    EXPECT_FALSE(model.ShowFrameDetails(3));
    EXPECT_TRUE(model.ShowFrameDetails(2));
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Frame: 2  Size: 2000  Bytes per second: 60006  Key frame: No");
    EXPECT_EQ(shown[0].caption, "QEL Video Analysis");
    EXPECT_EQ(shown[0].flags, mb::Ok | mb::IconQuestion);
}

TEST(AnalysisModel, StatusBarClicksRunTheZoomsAndClose) {
    TempFolder dir("status");
    TaviFile file;
    file.frames.assign(500, Frame{100});
    file.write(dir / "s.tav");
    AnalysisModel model;
    ASSERT_TRUE(model.LoadFile((dir / "s.tav").string()));
    // Clicks along a 508-wide status bar: 100 hits no button, while 220, 300, 400 and 450 hit zoom
    // in, zoom out, default zoom and close.
    EXPECT_EQ(model.StatusBarCommand(100, 508), Command::None);
    EXPECT_EQ(model.StatusBarCommand(220, 508), Command::ZoomIn);
    EXPECT_EQ(model.StatusBarCommand(300, 508), Command::ZoomOut);
    EXPECT_EQ(model.StatusBarCommand(400, 508), Command::ZoomDefault);
    EXPECT_EQ(model.StatusBarCommand(450, 508), Command::Close);
    // Doubling the width to 1016 widens the view to 28 frames; the default zoom afterwards gives
    // 29, computed from the new width.
    model.Resize(1016);
    EXPECT_EQ(model.View().ViewWidth(), 28);
    model.Execute(Command::ZoomIn);
    model.Execute(Command::ZoomDefault);  // the default follows the window's width
    EXPECT_EQ(model.View().ViewWidth(), 29);
}

TEST(AnalysisModel, SmallFilesLoad) {
    TempFolder dir("small");
    // One frame and no frames must both load, show the range 0.5 to 1.5 around frame 1 and give a
    // positive Y maximum.
    TaviFile{'i', 25, 1, 0, {{800, true}}}.write(dir / "one.tav");
    TaviFile{'i', 25, 1, 0, {}}.write(dir / "none.tav");
    for (const char *name : {"one.tav", "none.tav"}) {
        AnalysisModel model;
        ASSERT_TRUE(model.LoadFile((dir / name).string())) << name;
        EXPECT_EQ(model.View().ShownMin(), 0.5);
        EXPECT_EQ(model.View().ShownMax(), 1.5);
        EXPECT_GT(model.YRange().Maximum, 0);
    }
}

TEST(HelpPage, OpensTheInstalledPageOrSaysItIsMissing) {
    ScriptedShell shell;
    ScriptedMessageBoxes boxes;
    const std::string page = "/opt/qel/share/qel/help/tavihlyz.htm";
    // The page lies under share/qel/help beside the parent of the given program folder.
    EXPECT_EQ(HelpPagePath("/opt/qel/bin"), page);
    EXPECT_TRUE(OpenHelpPage("/opt/qel/bin"));
    ASSERT_EQ(shell.requests().size(), 1u);
    EXPECT_EQ(shell.requests()[0].verb, "open");
    // The shell is asked to open a file URL with the #start anchor.
    EXPECT_EQ(shell.requests()[0].target, "file://" + page + "#start");
    EXPECT_TRUE(boxes.shown().empty());

    // Two answers are queued: NotFound for the model's Help command, then StartFailed for the
    // direct call.
    shell.answerNext(ShellResult::NotFound);
    shell.answerNext(ShellResult::StartFailed);
    AnalysisModel model(kDesignWidth, "/opt/qel/bin");
    // Help still counts as handled when the page is missing; the failure shows as the first box.
    EXPECT_TRUE(model.Execute(Command::Help));
    EXPECT_FALSE(OpenHelpPage("/opt/qel/bin"));
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "The help page is not installed: " + page + " does not exist.");
    EXPECT_EQ(shown[0].caption, "QEL Video Analysis Error");
    // A page whose opening fails gives a second, different error box.
    EXPECT_NE(shown[1].text.find("could not be opened"), std::string::npos);
}

}  // namespace
}  // namespace qel::analysis
