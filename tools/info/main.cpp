// QELInfo: what a Tavi or Zarvel file holds, in a window or on the terminal.
// The launcher starts it once per file as: QELInfo /#1234 "name".
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "file_report.h"
#include "info_options.h"
#include "info_window.h"

int main(int argc, char **argv) {
    using namespace qel::info;
    const InfoOptions options = ParseInfoArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
        std::fputs(InfoHelpText(), stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "QELInfo: %s (QELInfo --help shows the usage)\n",
                     options.error.c_str());
        return 2;
    }
    std::vector<InfoReport> reports;
    bool clean = true;
    for (const std::string &name : options.names) {
        reports.push_back(BuildReport(name));
        clean = clean && reports.back().error.empty() && !reports.back().faulty;
    }
    if (options.text) {
        std::string text;
        for (const InfoReport &report : reports)
            text += (text.empty() ? "" : "\n") + ReportText(report);
        std::fputs(text.c_str(), stdout);
        return clean ? 0 : 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QELInfo"));
    InfoWindow window(reports);
    window.show();
    return app.exec();
}
