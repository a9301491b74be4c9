/*
 * Drives a real AnalysisWindow on a generated 300-frame file and checks what a user sees: series,
 * axes and colours, menu toggles, zoom by keys, status bar clicks, scrolling, copying, printing,
 * popup placement, help and double-click details. The fixture writes sample.tav into a temporary
 * folder and holds scripted message boxes and shell, whose recorded boxes and requests the tests
 * read back. Windows open at the design size 508 × 371, so the expected ranges follow from the
 * 14-frame default width and the 2x line's 300000 axis maximum.
 */
#include "ui/analysis_window.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QPrinter>
#include <QSignalSpy>
#include <QTest>

#include "../common/video_files.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "qt_app.h"
#include "ui/legend_box.h"
#include "ui/rate_chart.h"
#include "ui/status_bar_widget.h"

namespace qel::analysis {
namespace {

using platform::ScriptedMessageBoxes;
using platform::ScriptedShell;
using testing::Frame;
using testing::TaviFile;
using testing::TempFolder;

// 300 frames at 30 per second, a key frame every 30, sizes rising and falling.
TaviFile SampleFile() {
    TaviFile file;
    for (uint32_t i = 0; i < 300; ++i)
        file.frames.push_back({i % 30 == 0 ? 8000u : 2000u + 40 * (i % 50), i % 30 == 0});
    return file;
}

class AnalysisWindowTest : public ::testing::Test {
protected:
    AnalysisWindowTest() : dir_("ui") {
        testing::App();
        SampleFile().write(dir_ / "sample.tav");
    }

    // A window on the sample file, shown at the design size.
    std::unique_ptr<AnalysisWindow> OpenWindow() {
        // F1 later opens /opt/qel/share/qel/help/tavihlyz.htm, a path under the parent of the
        // directory given here.
        auto window = std::make_unique<AnalysisWindow>("/opt/qel/bin");
        // The name is passed without its extension, yet sample.tav loads and the title shows the
        // .tav name.
        EXPECT_TRUE(window->loadFile((dir_ / "sample").string()));
        window->show();
        // Waiting for exposure gives the chart its real geometry before tests map pixels or read
        // axis ranges.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    static std::pair<double, double> XRange(const AnalysisWindow &w) {
        return {w.chart()->axisX()->min(), w.chart()->axisX()->max()};
    }

    // Members are built before the constructor body runs, so the scripted boxes and shell exist
    // before any window opens.
    ScriptedMessageBoxes boxes_;
    ScriptedShell shell_;
    TempFolder dir_;
};

TEST_F(AnalysisWindowTest, ShowsTheFileWithTheChartsLook) {
    auto window = OpenWindow();
    EXPECT_EQ(window->windowTitle(), "QEL Video Analysis: sample.tav");
    EXPECT_EQ(window->size(), QSize(508, 371));
    RateChart *chart = window->chart();
    EXPECT_EQ(chart->chart()->title(), "sample.tav");
    EXPECT_EQ(chart->axisX()->titleText(), "Frames");
    EXPECT_EQ(chart->axisY()->titleText(), "Bytes Per Second");
    EXPECT_EQ(XRange(*window), std::make_pair(1.0, 15.0));
    EXPECT_EQ(chart->axisY()->min(), 0);
    // Y max is the larger of the visible 2x line and the peak 8000 × 100000 / 3333 = 240024, so
    // 300000; the tick step is a fifth of it.
    EXPECT_EQ(chart->axisY()->max(), 300000);  // the 2x line; the peak is 240024
    EXPECT_EQ(chart->axisY()->tickInterval(), 60000);

    // The chart holds the visible frames 1 to 15 and the one beyond.
    EXPECT_EQ(chart->perFrameSeries()->count(), 16);
    EXPECT_EQ(chart->averageSeries()->count(), 16);
    // Frame 16 (i = 15) is 2000 + 40 × 15 = 2600 bytes, the one point just past the visible range.
    EXPECT_EQ(chart->perFrameSeries()->at(15), QPointF(16, 2600 * 100000.0 / 3333));
    // Only frame 1 among 1 to 16 is a key frame; the next one is 31.
    ASSERT_EQ(chart->keyFrameSeries()->count(), 1);
    EXPECT_EQ(chart->keyFrameSeries()->at(0), QPointF(1, 8000 * 100000.0 / 3333));
    EXPECT_EQ(chart->perFrameSeries()->color(), QColor(Qt::red));
    EXPECT_EQ(chart->averageSeries()->color(), QColor(Qt::yellow));
    EXPECT_EQ(chart->keyFrameSeries()->color(), QColor(0xFF, 0x00, 0xFF));
    EXPECT_EQ(chart->keyFrameSeries()->markerShape(), QScatterSeries::MarkerShapeRotatedRectangle);
    EXPECT_TRUE(chart->perFrameSeries()->pointsVisible());
    EXPECT_TRUE(chart->averageSeries()->isVisible());
    const QColor lineColours[] = {QColor(0, 255, 255), QColor(0, 0, 255), QColor(0, 255, 0),
                                  QColor(128, 0, 128)};
    const RateLine lines[] = {RateLine::Line1x, RateLine::Line2x, RateLine::Line4x,
                              RateLine::LineDvd};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(chart->line(lines[i])->color(), lineColours[i]);
        // Only the 2x line is shown at start, matching the menu's initial check marks.
        EXPECT_EQ(chart->line(lines[i])->isVisible(), lines[i] == RateLine::Line2x);
    }
    EXPECT_EQ(chart->line(RateLine::Line2x)->at(0).y(), 300000);

    EXPECT_FALSE(window->legend()->isVisible());
    EXPECT_EQ(window->legend()->title(), "Legend");
    EXPECT_EQ(window->scrollBar()->minimum(), 1);
    // 286 = 300 − 14 keeps the last 14-frame range inside the file.
    EXPECT_EQ(window->scrollBar()->maximum(), 300 - 14);
    EXPECT_EQ(window->scrollBar()->value(), 1);
    EXPECT_FALSE(chart->axisX()->isGridLineVisible());
}

TEST_F(AnalysisWindowTest, MenuItemsAndEveryToggle) {
    auto window = OpenWindow();
    QStringList captions;
    for (QAction *a : window->popupMenu()->actions())
        captions << (a->isSeparator()
                         ? "-"
                         : a->text() + "|" + a->shortcut().toString() + "|" +
                               (a->isCheckable() ? (a->isChecked() ? "on" : "off") : ""));
    EXPECT_EQ(captions, QStringList({"Close||",
                                     "&Help...|F1|",
                                     "-",
                                     "Zoom In|Ctrl+I|",
                                     "Zoom Out|Ctrl+O|",
                                     "Zoom Default|Ctrl+D|",
                                     "-",
                                     "Show Legend|Ctrl+L|off",
                                     "Show Values|Ctrl+V|off",
                                     "Show Grid|Ctrl+G|off",
                                     "Show 1 Second Ave.|Ctrl+A|on",
                                     "Show 2x CD-ROM|Ctrl+F2|on",
                                     "Show 4x CD-ROM|Ctrl+F4|off",
                                     "Show DVD|Ctrl+F8|off",
                                     "Show 1x CD-ROM|Ctrl+F1|off",
                                     "Show as Bytes Per Frame|Ctrl+S|",
                                     "-",
                                     "Copy Graph||",
                                     "Copy Values|Ctrl+C|",
                                     "Print Graph...|Ctrl+P|"}));

    RateChart *chart = window->chart();
    // Each trigger flips one toggle and its check mark, and the chart or legend follows at once
    // with no other call.
    window->action(Command::ShowLegend)->trigger();
    EXPECT_TRUE(window->legend()->isVisible());
    EXPECT_TRUE(window->action(Command::ShowLegend)->isChecked());
    window->action(Command::ShowValues)->trigger();
    EXPECT_TRUE(chart->valueLabelsVisible());
    window->action(Command::ShowGrid)->trigger();
    EXPECT_TRUE(chart->axisX()->isGridLineVisible());
    EXPECT_TRUE(chart->axisY()->isGridLineVisible());
    window->action(Command::ShowAverage)->trigger();
    EXPECT_FALSE(chart->averageSeries()->isVisible());
    EXPECT_FALSE(window->action(Command::ShowAverage)->isChecked());

    // Hiding the 2x line drops it from the axis maximum, which falls back to the peak rounded up
    // to the next 1000.
    window->action(Command::Show2xCdRom)->trigger();
    EXPECT_FALSE(chart->line(RateLine::Line2x)->isVisible());
    EXPECT_EQ(chart->axisY()->max(), 241000);  // the peak 240024 alone
    window->action(Command::Show4xCdRom)->trigger();
    EXPECT_EQ(chart->axisY()->max(), 600000);
    // Every shown line now counts, and the largest one sets the maximum: 600000 with 4x, then
    // 1250000 with DVD.
    window->action(Command::ShowDvd)->trigger();
    EXPECT_TRUE(chart->line(RateLine::LineDvd)->isVisible());
    EXPECT_EQ(chart->axisY()->max(), 1250000);
    window->action(Command::Show1xCdRom)->trigger();
    EXPECT_TRUE(chart->line(RateLine::Line1x)->isVisible());

    // Bytes per frame and back.
    window->action(Command::SwitchUnit)->trigger();
    EXPECT_EQ(window->action(Command::SwitchUnit)->text(), "Show as Bytes Per Second");
    EXPECT_EQ(chart->axisY()->titleText(), "Bytes Per Frame");
    EXPECT_EQ(chart->perFrameSeries()->at(0).y(), 8000);
    EXPECT_EQ(chart->line(RateLine::Line1x)->at(0).y(), 4999.5);
    EXPECT_EQ(chart->axisY()->max(), 42000);  // the DVD line at 41662.5
    window->action(Command::SwitchUnit)->trigger();
    EXPECT_EQ(window->action(Command::SwitchUnit)->text(), "Show as Bytes Per Frame");
    EXPECT_EQ(chart->axisY()->titleText(), "Bytes Per Second");
    EXPECT_DOUBLE_EQ(chart->perFrameSeries()->at(0).y(), 8000 * 100000.0 / 3333);

    // Every toggle back off: the start state again.
    for (Command c :
         {Command::ShowLegend, Command::ShowValues, Command::ShowGrid, Command::ShowAverage,
          Command::Show2xCdRom, Command::Show4xCdRom, Command::ShowDvd, Command::Show1xCdRom})
        window->action(c)->trigger();
    // Each of the eight toggles was triggered exactly once above, so one more trigger each
    // restores the starting state, which is checked here against PopupMenuItems.
    for (const MenuItem &item : PopupMenuItems()) {
        if (!item.Checkable) continue;
        EXPECT_EQ(window->action(item.Action)->isChecked(), item.CheckedAtStart) << item.Name;
    }
    EXPECT_FALSE(window->legend()->isVisible());
    EXPECT_FALSE(chart->valueLabelsVisible());
    EXPECT_EQ(chart->axisY()->max(), 300000);
}

TEST_F(AnalysisWindowTest, ZoomScrollAndResize) {
    auto window = OpenWindow();
    QTest::keyClick(window.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(XRange(*window), std::make_pair(1.0, 11.0));
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(XRange(*window), std::make_pair(1.0, 15.0));

    // The status bar's panels: Zoom Out at x 210 + 65 + 10.
    QTest::mouseClick(window->statusBar(), Qt::LeftButton, {}, QPoint(285, 9));
    // Zoom Out widens the view to 19 frames; the click on the hint panel at x 100 then changes
    // nothing.
    EXPECT_EQ(XRange(*window), std::make_pair(1.0, 20.0));
    QTest::mouseClick(window->statusBar(), Qt::LeftButton, {}, QPoint(100, 9));  // the hint
    EXPECT_EQ(XRange(*window), std::make_pair(1.0, 20.0));
    QTest::mouseClick(window->statusBar(), Qt::LeftButton, {}, QPoint(220, 9));  // Zoom In
    EXPECT_EQ(XRange(*window), std::make_pair(1.0, 15.0));

    // Setting the scroll bar moves the chart directly: 25 + 14 = 39.
    window->scrollBar()->setValue(25);
    EXPECT_EQ(XRange(*window), std::make_pair(25.0, 39.0));
    QXYSeries *perFrame = window->chart()->perFrameSeries();
    // 17 points: the visible 25–39 plus one neighbour on each side, 24 and 40; at the file start
    // no frame 0 exists, hence the 16 points earlier.
    ASSERT_EQ(perFrame->count(), 17);
    EXPECT_EQ(perFrame->at(0).x(), 24);
    EXPECT_EQ(perFrame->at(16).x(), 40);
    ASSERT_EQ(window->chart()->keyFrameSeries()->count(), 1);
    // Frame 31 (i = 30) is the only key frame among frames 24 to 40.
    EXPECT_EQ(window->chart()->keyFrameSeries()->at(0).x(), 31);

    window->scrollBar()->setValue(284);
    EXPECT_EQ(XRange(*window), std::make_pair(284.0, 298.0));
    // Zooming out near the end pulls the range back and moves the scroll bar.
    window->run(Command::ZoomOut);
    EXPECT_EQ(XRange(*window), std::make_pair(281.0, 300.0));
    EXPECT_EQ(window->scrollBar()->value(), 281);

    window->resize(1016, 371);
    // Resizing keeps the frames per pixel, so doubling the width doubles the span instead of
    // resetting it to the default.
    EXPECT_EQ(window->chart()->axisX()->max() - window->chart()->axisX()->min(), 38);  // 19 * 2
    window->run(Command::ZoomDefault);
    EXPECT_EQ(window->model().View().ViewWidth(), 29);  // 1016 div 35

    // At 1016 wide, panel 0 ends at 1016 − 298 = 718; after Zoom In, Zoom Out and Zoom Default, +
    // 5 lands inside Close.
    QTest::mouseClick(window->statusBar(), Qt::LeftButton, {},
                      QPoint(1016 - 298 + 65 + 70 + 90 + 5, 9));
    EXPECT_FALSE(window->isVisible());  // the Close panel
}

TEST_F(AnalysisWindowTest, CopyValuesAndGraph) {
    auto window = OpenWindow();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith(
        "QEL Video File: " + QString::fromStdString((dir_ / "sample.tav").string()) +
        "\r\n\r\nFrame\tSize\tBytes per Second\tKey "
        "frame?\r\n1\t8000\t240024\tYes\r\n2\t2040\t61206\tNo\r\n"))
        << text.left(200).toStdString();
    // 303 line breaks: the file line, the blank line and the column header, then one per frame.
    EXPECT_EQ(text.count("\r\n"), 303);
    // The clipboard text equals the model's ValuesText, the same text that the --csv switch prints
    // in the program tests.
    EXPECT_EQ(text, QString::fromStdString(window->model().ValuesText()));

    window->run(Command::CopyGraph);
    const QImage image = QGuiApplication::clipboard()->image();
    // The copied image is the whole window in device pixels, hence the devicePixelRatio factor.
    EXPECT_EQ(image.size(), window->size() * window->devicePixelRatio());
}

TEST_F(AnalysisWindowTest, PrintsToPdf) {
    auto window = OpenWindow();
    const QString pdf = QString::fromStdString((dir_ / "chart.pdf").string());
    int asked = 0;
    // askPrinter is the hook the window calls to set up the printer; here it counts calls and
    // points the output at a PDF file.
    window->askPrinter = [&](QPrinter &printer) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(asked, 1);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_GT(bytes.size(), 2000);

    // A cancelled dialog prints nothing.
    QFile::remove(pdf);
    // With askPrinter returning false, printGraph reports failure and writes no file.
    window->askPrinter = [&](QPrinter &) { return false; };
    EXPECT_FALSE(window->printGraph());
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(AnalysisWindowTest, KeysOpenTheMenuHelpAndClose) {
    auto window = OpenWindow();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        QTest::keyClick(window.get(), key);
        ASSERT_TRUE(window->popupMenu()->isVisible());
        const QRect frame = window->frameGeometry();
        // A menu opened from the keyboard appears half the frame's width across and a quarter of
        // its height down from the frame's top-left corner.
        EXPECT_EQ(window->popupMenu()->pos(),
                  QPoint(frame.left() + frame.width() / 2, frame.top() + frame.height() / 4));
        window->popupMenu()->close();
    }
    // A right click on the chart or the status bar opens it too.
    for (QWidget *target : {static_cast<QWidget *>(window->chart()->viewport()),
                            static_cast<QWidget *>(window->statusBar())}) {
        // A mouse-reason context menu event opens the menu at the event's global position, not at
        // the keyboard spot.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 10),
                                target->mapToGlobal(QPoint(20, 10)));
        QApplication::sendEvent(target, &click);
        ASSERT_TRUE(window->popupMenu()->isVisible());
        EXPECT_EQ(window->popupMenu()->pos(), target->mapToGlobal(QPoint(20, 10)));
        window->popupMenu()->close();
    }

    QTest::keyClick(window.get(), Qt::Key_F1);
    ASSERT_EQ(shell_.requests().size(), 1u);
    EXPECT_EQ(shell_.requests()[0].verb, "open");
    // The help target is built from the directory passed to the window, with the #start anchor.
    EXPECT_EQ(shell_.requests()[0].target, "file:///opt/qel/share/qel/help/tavihlyz.htm#start");

    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    // Escape closes the window and shows no message box.
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(AnalysisWindowTest, DoubleClickShowsTheFrameUnderTheMouse) {
    auto window = OpenWindow();
    RateChart *chart = window->chart();
    const QPointF third =
        chart->chart()->mapToPosition(chart->perFrameSeries()->at(2), chart->perFrameSeries());
    // Double-clicking frame 3's plotted point shows its details. The double-click in the left
    // margin maps to no frame of the file and shows nothing, so exactly one box is recorded.
    QTest::mouseDClick(chart->viewport(), Qt::LeftButton, {}, third.toPoint());
    QTest::mouseDClick(chart->viewport(), Qt::LeftButton, {}, QPoint(2, 50));  // left margin
    const auto shown = boxes_.shown();
    ASSERT_EQ(shown.size(), 1u);
    // Frame 3 (i = 2) is 2080 bytes; 2080 × 100000 / 3333 = 62406.2, shown cut to 62406.
    EXPECT_EQ(shown[0].text, "Frame: 3  Size: 2080  Bytes per second: 62406  Key frame: No");
    EXPECT_EQ(shown[0].caption, "QEL Video Analysis");
}

TEST_F(AnalysisWindowTest, AFailedLoadShowsTheErrorBox) {
    // Built without a directory and never shown; loadFile alone reports the error.
    AnalysisWindow window;
    EXPECT_FALSE(window.loadFile((dir_ / "missing").string()));
    EXPECT_EQ(window.windowTitle(), "QEL Video Analysis");
    const auto shown = boxes_.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Error loading QEL video file.");
    EXPECT_EQ(shown[0].caption, "QEL Video Analysis Error");
}

TEST_F(AnalysisWindowTest, ASingleFrameFileIsDrawnAroundItsFrame) {
    TaviFile{'i', 25, 1, 0, {{4000, true}}}.write(dir_ / "one.tav");
    AnalysisWindow window;
    ASSERT_TRUE(window.loadFile((dir_ / "one.tav").string()));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A single frame gets the half-frame padding of 0.5 to 1.5.
    EXPECT_EQ(XRange(window), std::make_pair(0.5, 1.5));
    // Rate lines reach the range's right edge or beyond, so they cross the plot even with one
    // frame.
    EXPECT_GE(window.chart()->line(RateLine::Line2x)->at(1).x(), 1.5);  // across the whole width
    window.run(Command::ZoomIn);
    window.run(Command::ZoomOut);
    EXPECT_EQ(XRange(window), std::make_pair(0.5, 1.5));
    EXPECT_FALSE(window.grab().isNull());
}

// Not a comparison: the picture is written for people to look at.
TEST_F(AnalysisWindowTest, WritesAScreenshot) {
    auto window = OpenWindow();
    window->run(Command::ShowLegend);
    window->run(Command::ShowGrid);
    window->run(Command::ShowValues);
    // QEL_BINARY_DIR is a macro, and the picture lands under its tests folder.
    const QString path = QString(QEL_BINARY_DIR) + "/tests/analysis-window.png";
    EXPECT_TRUE(window->grab().save(path));
}

}  // namespace
}  // namespace qel::analysis
