// QELAna: the data-rate chart of one Tavi or Zarvel video.
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/analysis_model.h"
#include "model/command_line.h"
#include "model/window_messages.h"
#include "platform/messages.h"
#include "platform/process.h"
#include "platform/qt_windows.h"
#include "ui/analysis_window.h"
#include "ui/chart_export.h"

namespace {

using qel::analysis::ProgramOptions;

// Prints the message with the program's prefix to stderr and returns status, so callers can return
// its result directly. Status 2 marks a wrong command line and 1 a failure at run time.
int Fail(const std::string &text, int status) {
    std::fprintf(stderr, "QELAna: %s\n", text.c_str());
    return status;
}

int WriteValues(const ProgramOptions &options) {
    qel::analysis::AnalysisModel model;
    // The model is built with the default width and no program directory; only its values text is
    // used here.
    if (!model.LoadFile(options.file)) return 1;  // the error box went to stderr
    const std::string text = model.ValuesText();
    // A short write or a failed flush both give status 1, so a full disk or a closed pipe on
    // stdout does not go unnoticed.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        return Fail("the values could not be written", 1);
    return 0;
}

// The user's own QT_QPA_PLATFORM setting is kept. The argument list given to Qt holds only the
// program name, so the program's switches never reach Qt; argc and argv must stay alive as long as
// app does, and they do here.
int ExportPicture(const ProgramOptions &options, char *programName) {
    // Drawing needs no screen.
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char *argv[] = {programName, nullptr};
    QApplication app(argc, argv);
    const auto image =
        qel::analysis::RenderChart(options.file, {options.width, options.height, options.perFrame});
    // An empty result means the chart could not be drawn, which ends with status 1.
    if (!image) return 1;
    const QString error = qel::analysis::SavePng(*image, QFile::decodeName(options.png.c_str()));
    if (!error.isEmpty()) return Fail("can't write " + options.png + ": " + error.toStdString(), 1);
    return 0;
}

// The command line is parsed again because the QApplication constructor removes Qt's own switches
// from argc and argv; parsing the list as it was in main could otherwise take them for files.
int RunWindow(int argc, char **argv) {
    QApplication app(argc, argv);  // takes Qt's own switches out of argv
    const std::string_view title = qel::analysis::kApplicationTitle;
    QApplication::setApplicationName(QString::fromUtf8(title.data(), qsizetype(title.size())));
    const ProgramOptions options =
        qel::analysis::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) return Fail(options.error, 2);
    qel::platform::qt::installQtWindows();  // message boxes as Qt dialogs
    int status = 1;
    {
        // The window lives in its own block so it is destroyed before app. If loading fails, the
        // event loop never starts and the status stays 1.
        qel::analysis::AnalysisWindow window(qel::platform::currentProgramDirectory());
        if (window.loadFile(options.file)) {
            // screen() may return null; centring moves the window's centre onto the centre of the
            // screen's usable area.
            if (const QScreen *screen = window.screen())  // centred on the screen
                window.move(screen->availableGeometry().center() - window.rect().center());
            window.show();
            status = app.exec();
        }
    }
    return status;
}

}  // namespace

// The first parse of the raw arguments decides the mode. Only Window mode creates a QApplication
// that sees the real argv, and Help, Csv and ExportPng return without it.
int main(int argc, char **argv) {
    const ProgramOptions options =
        qel::analysis::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // A wrong command line gives status 2 and points to --help.
    if (!options.error.empty()) return Fail(options.error + " (QELAna --help shows the usage)", 2);
    switch (options.mode) {
        case ProgramOptions::Mode::Help:
            std::fputs(std::string(qel::analysis::UsageText()).c_str(), stdout);
            return 0;
        case ProgramOptions::Mode::Csv:
            return WriteValues(options);
        case ProgramOptions::Mode::ExportPng:
            return ExportPicture(options, argv[0]);
        case ProgramOptions::Mode::Window:
            break;
    }
    return RunWindow(argc, argv);
}
