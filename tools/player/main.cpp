// TaviPlay: plays Tavi files in a window, with sound when there is a sound
// server. The launcher starts it as
//   TaviPlay "a.tav" "b.tav" /! /#1234          (Play)
//   TaviPlay "a.tav" /l /s /i101 ... /#1234     (the player dialog)
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio_out.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "platform/qt_windows.h"
#include "platform/window_system.h"
#include "playback.h"
#include "player_options.h"
#include "player_window.h"

namespace {

using namespace qel::player;

// Checked before anything needs a display, so help prints even without one, wherever the word
// stands.
bool asksForHelp(int argc, char **argv) {
    for (int i = 1; i < argc; ++i)
        for (const char *word : {"--help", "-h", "/?"})
            if (std::strcmp(argv[i], word) == 0) return true;
    return false;
}

// Handed to the parser as a function, leaving it to the parser whether the stored quick-play
// switches are read.
std::string quickPlaySwitches() {
    return qel::platform::profileString("QEL Video Tools", "TaviQuickPlay", "");
}

}  // namespace

int main(int argc, char **argv) {
    if (asksForHelp(argc, argv)) {
        std::fputs(PlayerHelpText(), stdout);
        return 0;
    }
    if (!qel::platform::displayAvailable()) {  // Qt would abort without a word of ours
        std::fputs("TaviPlay: no display to play on (DISPLAY or WAYLAND_DISPLAY is not set or "
                   "not reachable)\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);  // takes Qt's own switches out of argv
    QApplication::setApplicationName(QStringLiteral("TaviPlay"));
    const ParsedArguments parsed =
        ParsePlayerArguments(std::vector<std::string>(argv + 1, argv + argc), quickPlaySwitches);
    const PlayerOptions &options = parsed.options;
    // Installed before the argument error below, so that error's message box can already use Qt
    // windows.
    if (options.dialogs) qel::platform::qt::installQtWindows();
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "TaviPlay: %s (TaviPlay --help lists the switches)\n",
                     parsed.error.c_str());
        if (options.dialogs)
            qel::platform::showMessage(parsed.error, "TaviPlay Error",
                                       qel::platform::mb::IconError);
        // Status 2 is for bad switches and 1 for a file that cannot be played.
        return 2;
    }
    for (const std::string &note : options.notes)
        std::fprintf(stderr, "TaviPlay: note: %s\n", note.c_str());

    std::string soundNote;
    // Any note from opening the sound output is printed, and playback goes on with whatever output
    // it got.
    const std::unique_ptr<qel::platform::AudioOutput> audio =
        qel::platform::openSystemAudioOutput("TaviPlay", soundNote);
    if (!soundNote.empty()) std::fprintf(stderr, "TaviPlay: note: %s\n", soundNote.c_str());

    SteadyClock clock;
    // clock and audio are declared first, so they outlive playback, which holds them by reference
    // and pointer.
    Playback playback(options, clock, audio.get());
    if (!playback.open()) {
        std::fprintf(stderr, "TaviPlay: %s\n", playback.error().c_str());
        if (options.dialogs)
            qel::platform::showMessage(playback.error(), "TaviPlay Error",
                                       qel::platform::mb::IconError);
        return 1;
    }
    {
        PlayerWindow window(playback);
        // Queued, so a finished signal sent before app.exec() runs, or from inside the window's
        // own handling, still reaches quit once the event loop takes it up.
        QObject::connect(&window, &PlayerWindow::finished, &app, &QApplication::quit,
                         Qt::QueuedConnection);
        window.start();
        app.exec();
    }
    for (const std::string &note : playback.notes())
        std::fprintf(stderr, "TaviPlay: note: %s\n", note.c_str());
    if (!playback.error().empty()) {  // the window showed it; a terminal sees it too
        if (options.dialogs) std::fprintf(stderr, "TaviPlay: %s\n", playback.error().c_str());
        return 1;
    }
    // The summary goes to standard output, and with dialogs to a message box as well.
    if (options.summary) {
        const std::string summary = playback.summaryText();
        std::fputs(summary.c_str(), stdout);
        if (options.dialogs)
            qel::platform::showMessage(summary, "TaviPlay Summary",
                                       qel::platform::mb::IconInformation);
    }
    return 0;
}
