// The program's switches for use without a window, run as a user runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../common/video_files.h"
#include "model/analysis_model.h"
#include "platform/messages.h"
#include "qt_app.h"
#include "ui/chart_export.h"

namespace qel::analysis {
namespace {

using testing::TaviFile;
using testing::TempFolder;
namespace fs = std::filesystem;

// Holds the exit code if the process exited normally, else −1, plus everything it wrote to each
// stream.
struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

std::string ReadAll(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the built QELAna through the shell with Qt's offscreen platform, so no display is needed.
// Stdout and stderr go to files in dir, and stdin is empty. Arguments are pasted into the command
// as they are, so callers wrap paths in single quotes themselves.
ProgramRun RunProgram(const TempFolder &dir, const std::string &arguments) {
    const fs::path out = dir / "stdout.txt";
    const fs::path err = dir / "stderr.txt";
    const std::string command = std::string("QT_QPA_PLATFORM=offscreen ") + QEL_BINARY_DIR +
                                "/bin/QELAna " + arguments + " >'" + out.string() + "' 2>'" +
                                err.string() + "' </dev/null";
    const int status = std::system(command.c_str());
    // WIFEXITED guards WEXITSTATUS: a run ended by a signal reports −1 instead of a meaningless
    // code.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), ReadAll(err)};
}

TaviFile SmallFile() {
    return TaviFile('i', 30000, 1001, 1, {{6000, true}, {1200}, {1600}, {2400, true}});
}

TEST(Program, WritesTheValuesAsText) {
    TempFolder dir("csv");
    SmallFile().write(dir / "small.tav");
    const std::string file = (dir / "small").string();
    const ProgramRun run = RunProgram(dir, "--csv '" + file + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    AnalysisModel model;
    // The program's output must equal the model's own text for the same file, loaded by the name
    // without extension.
    ASSERT_TRUE(model.LoadFile(file));
    EXPECT_EQ(run.out, model.ValuesText());
    // Frame 4 is a key frame of 2400 bytes; 2400 × 100000 / 3336 = 71942.4, printed as 71942.
    EXPECT_NE(run.out.find("4\t2400\t71942\tYes\r\n"), std::string::npos);  // 3336 per frame
}

TEST(Program, WritesTheChartAsAPicture) {
    TempFolder dir("png");
    SmallFile().write(dir / "small.tav");
    const fs::path png = dir / "chart.png";
    // --per-frame and the explicit width and height pass through to the picture, whose size is
    // checked below.
    const ProgramRun run = RunProgram(dir, "--export-png '" + png.string() +
                                               "' --per-frame --width 640 --height 400 '" +
                                               (dir / "small.tav").string() + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    const QImage image(QString::fromStdString(png.string()));
    EXPECT_EQ(image.size(), QSize(640, 400));
    size_t files = 0;  // the picture and the two captured streams, no temporary left
    for (const auto &entry : fs::directory_iterator(dir.path())) files += entry.is_regular_file();
    // Four regular files, because small.tav is counted alongside the picture and the two streams.
    EXPECT_EQ(files, 4u);
}

TEST(Program, ReportsBadFilesAndSwitches) {
    TempFolder dir("bad");
    std::ofstream(dir / "text.tav") << "hello";
    const struct {
        std::string arguments;
        int status;
        const char *error;
    } cases[] = {
        {"--csv '" + (dir / "missing").string() + "'", 1,
         "QEL Video Analysis Error: Error loading QEL video file."},
        {"--export-png '" + (dir / "x.png").string() + "' '" + (dir / "text.tav").string() + "'", 1,
         "QEL Video Analysis Error: Error loading QEL video file."},
        {"--bogus", 2, "QELAna: unknown switch --bogus"},
        {"--export-png x.png --width 3 a", 2, "--width must be a whole number"},
    };
    // Load failures exit with 1 and bad switches with 2; each writes its message to stderr and
    // nothing to stdout.
    for (const auto &c : cases) {
        const ProgramRun run = RunProgram(dir, c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // The failed export must not leave a partial picture behind.
    EXPECT_FALSE(fs::exists(dir / "x.png"));

    const ProgramRun help = RunProgram(dir, "--help");
    EXPECT_EQ(help.status, 0);
    // rfind at position 0 checks that stdout starts with the usage line.
    EXPECT_EQ(help.out.rfind("Usage: QELAna", 0), 0u);
}

TEST(ChartExport, DrawsThePictureSizeAndSavesItWhole) {
    testing::App();
    TempFolder dir("export");
    SmallFile().write(dir / "small.tav");
    // RenderChart draws without any window, at exactly the requested pixel size.
    const auto image = RenderChart((dir / "small.tav").string(), {700, 350, false});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(700, 350));

    platform::ScriptedMessageBoxes boxes;
    // A missing file gives no image and reports through one message box, which the scripted boxes
    // record.
    EXPECT_FALSE(RenderChart((dir / "missing.tav").string(), {}));
    EXPECT_EQ(boxes.shown().size(), 1u);

    const QString target = QString::fromStdString((dir / "no-folder" / "c.png").string());
    // SavePng returns an error text that is empty on success; a folder that does not exist gives a
    // non-empty one.
    EXPECT_FALSE(SavePng(*image, target).isEmpty());
    const QString good = QString::fromStdString((dir / "c.png").string());
    EXPECT_EQ(SavePng(*image, good), "");
    EXPECT_EQ(QImage(good).size(), QSize(700, 350));
}

}  // namespace
}  // namespace qel::analysis
