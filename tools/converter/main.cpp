// TaviConv: converts a Tavi file to numbered PNG pictures and/or WAV sound.
// The launcher starts it as "TaviConv input output switches /#window"; the
// progress shows in a status window when it is started with a window to
// report to, else on the terminal.
//
//   TaviConv input.tav output.png /z [switches]
//   TaviConv input.tav output.wav [switches]
//   TaviConv --help
#include <cstdio>
#include <cstring>
#include <string>

#include "conversion.h"
#include "conversion_options.h"
#include "qelutil_status.h"

namespace {

bool cancelled = false;

void QEL_CALL onCancel() {
    cancelled = true;
}

bool asksForHelp(int argc, char **argv) {
    if (argc != 2) return false;
    for (const char *word : {"--help", "-h", "/?"})
        if (std::strcmp(argv[1], word) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char **argv) {
    if (asksForHelp(argc, argv)) {
        std::fputs(taviconv::usageText(), stdout);
        return 0;
    }
    taviconv::ConversionOptions options;
    std::string error;
    if (!taviconv::readConversionOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "TaviConv: %s\n", error.c_str());
        return 2;
    }
    for (const std::string &note : options.notes)
        std::fprintf(stderr, "TaviConv: note: %s\n", note.c_str());

    static const QELModule module{options.owner != 0 ? 1u : 0u, nullptr, nullptr, nullptr};
    StatusInit(&module, static_cast<QELWindowHandle>(options.owner), 0);
    StatusOpen("Tavi Converter", options.input.c_str(), onCancel);
    taviconv::ConversionReport report;
    const bool done = taviconv::convert(
        options,
        [](const std::string &line) {
            StatusSet(line.c_str());
            StatusCheck();
            return !cancelled;
        },
        report, error);
    for (const std::string &note : report.notes)
        std::fprintf(stderr, "TaviConv: note: %s\n", note.c_str());
    if (!done) {
        StatusMessage(("Error: " + error).c_str(), 1);
        StatusClose(0);
        return 1;
    }
    const std::string summary = std::to_string(report.pictures) + " pictures, " +
                                std::to_string(report.soundFiles.size()) + " sound files written";
    StatusSet(summary.c_str());
    StatusClose(0);
    std::printf("%s\n", summary.c_str());
    return 0;
}
