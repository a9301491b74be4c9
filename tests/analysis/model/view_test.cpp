/*
 * Checks the chart's view logic without widgets. ChartView keeps the visible frame range, zoom
 * width and scroll bar in step through Reset, zooming, scrolling and resizing. StatusPanels and
 * StatusBarHit lay out and hit-test the status bar, and FrameAtPixel maps a mouse x to a frame.
 * FrameDetailsText formats one frame, and PopupMenuItems lists the context menu. Each ChartView
 * here starts from Reset through LoadedView, since its width and range depend on the frame count
 * and window width given there.
 */
#include <gtest/gtest.h>

#include <set>

#include "model/chart_view.h"
#include "model/frame_details.h"
#include "model/menu.h"
#include "model/status_bar.h"

namespace qel::analysis {
namespace {

// Reset takes the window width as well as the frame count because the default view width is
// derived from pixels.
ChartView LoadedView(int32_t frameCount, int32_t windowWidth = kDesignWidth) {
    ChartView view;
    view.Reset(frameCount, windowWidth);
    return view;
}

TEST(ChartView, DefaultWidthAndZoomSteps) {
    ChartView view = LoadedView(1000);
    // The default width is window width div 35 frames, and XMax is XMin + ViewWidth, so a width of
    // 14 spans frames 1 to 15.
    EXPECT_EQ(view.ViewWidth(), 14);  // 508 div 35
    EXPECT_EQ(view.XMin(), 1);
    EXPECT_EQ(view.XMax(), 15);
    // The scroll maximum is the last start that still fits, 1000 − 14 = 986; LargeChange is one
    // less than the width.
    EXPECT_EQ(view.ScrollBar().Maximum, 1000 - 14);
    EXPECT_EQ(view.ScrollBar().LargeChange, 13);
    view.ZoomIn();
    EXPECT_EQ(view.ViewWidth(), 10);
    view.ZoomDefault(kDesignWidth);
    view.ZoomOut();
    EXPECT_EQ(view.ViewWidth(), 19);
    // Repeated zooming in stops at a width of 2 frames.
    for (int i = 0; i < 20; ++i) view.ZoomIn();
    EXPECT_EQ(view.ViewWidth(), 2);
    EXPECT_EQ(view.XMax(), 3);
}

TEST(ChartView, AFileShorterThanTheWidthIsShownWhole) {
    ChartView view = LoadedView(10);
    EXPECT_EQ(view.XMin(), 1);
    EXPECT_EQ(view.XMax(), 10);
    // With fewer frames than the default width, the width shrinks to FrameCount − 1, so the range
    // is exactly 1 to 10 and nothing scrolls.
    EXPECT_EQ(view.ViewWidth(), 9);
    EXPECT_EQ(view.ScrollBar().Maximum, 1);
    EXPECT_EQ(view.ScrollBar().Position, 1);
}

TEST(ChartView, ZoomingNearTheEndPullsTheRangeBack) {
    ChartView view = LoadedView(100);
    view.Scroll(86);  // frames 86 to 100
    EXPECT_EQ(view.XMin(), 86);
    EXPECT_EQ(view.XMax(), 100);
    view.ZoomOut();  // 19 frames would run to 105
    EXPECT_EQ(view.XMax(), 100);
    // The range is pulled back to end at the last frame, 100 − 19 = 81, and the scroll position
    // follows.
    EXPECT_EQ(view.XMin(), 81);
    EXPECT_EQ(view.ScrollBar().Position, 81);
    EXPECT_EQ(view.ViewWidth(), 19);
    EXPECT_EQ(view.ScrollBar().Maximum, 81);
    view.Scroll(500);  // the scroll bar cannot go past its maximum
    EXPECT_EQ(view.XMin(), 81);
}

TEST(ChartView, ResizingKeepsTheFramesPerPixel) {
    ChartView view = LoadedView(1000);
    // 1016 is twice the design width, so the width doubles to 28, not the 29 that a default zoom
    // gives at 1016.
    view.Resize(1016);
    EXPECT_EQ(view.ViewWidth(), 28);
    view.Resize(508);
    EXPECT_EQ(view.ViewWidth(), 14);
}

TEST(ChartView, FewerThanTwoFramesGetAOneFrameWideRange) {
    for (int32_t frames : {0, 1}) {
        ChartView view = LoadedView(frames);
        // ShownMin and ShownMax carry the half-frame padding that gives zero or one frame a range
        // one unit wide; no zoom or resize may change it.
        EXPECT_EQ(view.ShownMin(), 0.5);
        EXPECT_EQ(view.ShownMax(), 1.5);
        EXPECT_EQ(view.ScrollBar().Maximum, 1);
        EXPECT_GE(view.ScrollBar().LargeChange, 1);
        view.ZoomIn();
        view.ZoomOut();
        view.Resize(1016);
        EXPECT_EQ(view.ShownMin(), 0.5);
        EXPECT_EQ(view.ShownMax(), 1.5);
    }
    ChartView two = LoadedView(2);
    // Two frames already span one unit, so no padding is added.
    EXPECT_EQ(two.ShownMin(), 1);
    EXPECT_EQ(two.ShownMax(), 2);
}

TEST(StatusBar, PanelsAndClicks) {
    const auto panels = StatusPanels(508);
    EXPECT_EQ(panels[0].Text, "Right click on the graph for options.");
    // Panel 0 gets 210 of 508 pixels, which is 508 − 298, the same rule the window test uses when
    // it places its Close click after 1016 − 298.
    EXPECT_EQ(panels[0].Width, 210);
    const char *texts[] = {"Zoom In", "Zoom Out", "Zoom Default", "Close", ""};
    const int32_t widths[] = {65, 70, 90, 50, 50};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(panels[size_t(i) + 1].Text, texts[i]);
        EXPECT_EQ(panels[size_t(i) + 1].Width, widths[i]);
    }
    // Each panel runs from its start to one pixel before the next: Zoom In 210–274, Zoom Out
    // 275–344, Zoom Default 345–434, Close 435–484. The trailing empty panel and anything outside
    // map to None.
    const std::pair<int32_t, StatusAction> clicks[] = {
        {-1, StatusAction::None},         {0, StatusAction::None},
        {209, StatusAction::None},        {210, StatusAction::ZoomIn},
        {274, StatusAction::ZoomIn},      {275, StatusAction::ZoomOut},
        {344, StatusAction::ZoomOut},     {345, StatusAction::ZoomDefault},
        {434, StatusAction::ZoomDefault}, {435, StatusAction::Close},
        {484, StatusAction::Close},       {485, StatusAction::None},
        {5000, StatusAction::None},
    };
    for (const auto &[x, action] : clicks) EXPECT_EQ(StatusBarHit(x, 508), action) << x;
    EXPECT_EQ(StatusBarHit(0, 200), StatusAction::ZoomIn);  // panel 0 has no width left
}

TEST(FrameAtPixel, PicksTheFrameFivePixelsRight) {
    // Plot area from pixel 80, 420 wide, showing frames 1 to 15 (30 pixels each).
    const std::pair<double, int64_t> cases[] = {
        {75, 1},   // exactly at frame 1 after the shift
        {74, 0},   // just left of it
        {104, 1},  // the shift moves frame 2's point 5 pixels left
        {105, 2}, {0, -1}, {495, 15}, {600, 18},
    };
    // Every expected frame is 1 + (x + 5 − 80) / 30 cut toward zero: x 600 gives 18.5 → 18, x 0
    // gives −1.5 → −1 and x 74 gives 0.97 → 0. Results outside 1 to 15 are returned unclamped.
    for (const auto &[x, frame] : cases) EXPECT_EQ(FrameAtPixel(x, 80, 420, 1, 15), frame) << x;
    // A zero-width plot area yields frame 0.
    EXPECT_EQ(FrameAtPixel(100, 80, 0, 1, 15), 0);
}

TEST(FrameDetails, OneLineForFramesOfTheFileOnly) {
    TFrameIndex index;
    index.FrameCount = 2;
    index.FrameTime = 3333;
    index.FramesPerSecond = 30;
    index.HasKeyFlags = true;
    // 34 entries: the two frames plus the FramesPerSecond + 2 zero padding that MakeIndex also
    // adds.
    index.Entries = std::vector<uint32_t>(34, 0);
    index.Entries[0] = 10001;
    index.Entries[1] = 2002;
    // Entry 10001 shows as size 10000 with the key flag, and 2002 shows as 2000 without it. Bytes
    // per second is size × 100000 / 3333 cut to a whole number, 2000 giving 60006.
    EXPECT_EQ(FrameDetailsText(index, 1),
              "Frame: 1  Size: 10000  Bytes per second: 300030  Key frame: Yes");
    EXPECT_EQ(FrameDetailsText(index, 2),
              "Frame: 2  Size: 2000  Bytes per second: 60006  Key frame: No");
    // Numbers outside 1 to FrameCount give no text at all, not an empty line.
    for (int64_t n : {0, -1, 3, 1000000}) EXPECT_FALSE(FrameDetailsText(index, n)) << n;
}

TEST(PopupMenu, ItemsInOrderWithDistinctShortcuts) {
    struct Expected {
        const char *caption, *shortcut;
        bool checkable, checked;
    } expected[] = {
        {"Close", "", false, false},
        {"&Help...", "F1", false, false},
        {"-", "", false, false},
        {"Zoom In", "Ctrl+I", false, false},
        {"Zoom Out", "Ctrl+O", false, false},
        {"Zoom Default", "Ctrl+D", false, false},
        {"-", "", false, false},
        {"Show Legend", "Ctrl+L", true, false},
        {"Show Values", "Ctrl+V", true, false},
        {"Show Grid", "Ctrl+G", true, false},
        {"Show 1 Second Ave.", "Ctrl+A", true, true},
        {"Show 2x CD-ROM", "Ctrl+F2", true, true},
        {"Show 4x CD-ROM", "Ctrl+F4", true, false},
        {"Show DVD", "Ctrl+F8", true, false},
        {"Show 1x CD-ROM", "Ctrl+F1", true, false},
        {"Show as Bytes Per Frame", "Ctrl+S", false, false},
        {"-", "", false, false},
        {"Copy Graph", "", false, false},
        {"Copy Values", "Ctrl+C", false, false},
        {"Print Graph...", "Ctrl+P", false, false},
    };
    const auto items = PopupMenuItems();
    // Twenty entries, separators included, compared in menu order.
    ASSERT_EQ(items.size(), std::size(expected));
    std::set<std::string_view> shortcuts;
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].Caption, expected[i].caption);
        EXPECT_EQ(items[i].Shortcut, expected[i].shortcut) << expected[i].caption;
        EXPECT_EQ(items[i].Checkable, expected[i].checkable) << expected[i].caption;
        EXPECT_EQ(items[i].CheckedAtStart, expected[i].checked) << expected[i].caption;
        // Empty shortcuts are skipped; every other one must be new to the set, so a duplicated key
        // binding fails the test.
        if (!items[i].Shortcut.empty()) {
            EXPECT_TRUE(shortcuts.insert(items[i].Shortcut).second) << items[i].Shortcut;
        }
    }
}

}  // namespace
}  // namespace qel::analysis
