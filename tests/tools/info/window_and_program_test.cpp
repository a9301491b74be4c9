// QELInfo's window (offscreen) and the program as the launcher and a
// terminal run it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "file_report.h"
#include "info_files.h"
#include "info_window.h"
#include "support/program_run.h"

namespace qel::info {
namespace {

// The platform has to be chosen before QApplication is built, and a value the caller has already
// set is kept. argc and argv are static because QApplication keeps referring to them. Every call
// returns the one application object made on the first call.
QApplication &App() {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "test_tools_info";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);  // never destroyed: see Qt's globals
    return *app;
}

TEST(InfoWindow, ShowsTheReportsAndCopiesThem) {
    App();
    qel::test::ScratchDir dir;
    const std::string path = dir.path("clip.tav");
    decoder_test::writeClip(testing::TrackClip(), path);
    // The second report is for a file that is not there, so the window must also show error
    // reports in its text.
    const std::vector<InfoReport> reports = {BuildReport(path), BuildReport(dir.path("none.tav"))};
    InfoWindow window(reports);
    window.show();
    EXPECT_EQ(window.windowTitle(), "QEL File Info - clip.tav");
    // The window's text is the reports joined by a blank line, and the same text is expected on
    // the clipboard after the copy.
    const std::string expected = ReportText(reports[0]) + "\n" + ReportText(reports[1]);
    EXPECT_EQ(window.text().toStdString(), expected);
    // The & marks the button's keyboard mnemonic, so that is how the label reads here.
    for (QPushButton *button : window.findChildren<QPushButton *>())
        if (button->text() == "&Copy") QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);
}

std::string Quoted(const std::string &text) {
    return "'" + text + "'";
}

TEST(InfoProgram, TextReportsAndExitStatus) {
    qel::test::ScratchDir dir;
    const std::string path = dir.path("clip.tav");
    decoder_test::writeClip(testing::TrackClip(), path);
    // The /# switch is accepted next to --text. The printed output must equal ReportText byte for
    // byte.
    const auto good = qel::test::runProgram("QELInfo", "--text /#4711 " + Quoted(path));
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.output, ReportText(BuildReport(path)));

    const auto missing = qel::test::runProgram("QELInfo", "--text " + Quoted(dir.path("x.tav")));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("error: the file cannot be opened"), std::string::npos);

    // A command line with no file name is an error of its own, with status 2, unlike the status 1
    // for a file that cannot be opened.
    const auto nothing = qel::test::runProgram("QELInfo", "--text /#4711");
    EXPECT_EQ(nothing.status, 2);
    EXPECT_NE(nothing.output.find("no file was given"), std::string::npos);

    const auto help = qel::test::runProgram("QELInfo", "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("QELInfo --text name..."), std::string::npos);
}

}  // namespace
}  // namespace qel::info
