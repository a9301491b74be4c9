// Choosing the form of the status and dialog windows.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/terminal_windows.h"
#include "terminal_windows_internal.h"

namespace qel::platform {

namespace {

// A window system whose windows print to and read from the given streams. Each make call returns a
// new window sharing those streams.
class TerminalWindows final : public WindowSystem {
public:
    explicit TerminalWindows(const TerminalStreams &streams) : streams_(streams) {}
    std::unique_ptr<StatusWindow> makeStatusWindow() override {
        return makeTerminalStatusWindow(streams_);
    }
    std::unique_ptr<DialogWindow> makeDialogWindow() override {
        return makeTerminalDialogWindow(streams_);
    }

private:
    TerminalStreams streams_;
};

// Atomic so that installing a probe and choosing windows may happen on different threads. Null
// means no graphical form.
std::atomic<GraphicalWindowsProbe> graphicalProbe{nullptr};

// An empty value counts as unset.
const char *setting(const char *variable) {
    const char *value = std::getenv(variable);
    return value && *value ? value : nullptr;
}

// Connecting, not merely finding the path, shows that a server listens. A path too long for
// sun_path counts as unreachable.
bool socketAnswers(const std::string &path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const bool answered = connect(fd, reinterpret_cast<sockaddr *>(&address), length) == 0;
    close(fd);
    return answered;
}

// ":N" and ":N.S" are probed on the local X socket; a display on another
// host is taken as there.
bool x11Reachable(const char *display) {
    // The last colon is used. ":1.0" probes X1, since atoi stops at '.', and "unix:0" is probed
    // too. "host:0" has text before the colon and is taken as reachable with no probe.
    const char *colon = std::strrchr(display, ':');
    if (!colon) return false;
    if (colon != display && std::strncmp(display, "unix:", 5) != 0) return true;
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(std::atoi(colon + 1));
    // Both the abstract and the filesystem form of the socket are tried.
    return socketAnswers(path, true) || socketAnswers(path, false);
}

bool waylandReachable(const char *display) {
    std::string path = display;
    // setting() never returns an empty value, so front() is valid. A relative name lies under
    // XDG_RUNTIME_DIR, and without that variable the display is unreachable.
    if (path.front() != '/') {
        const char *runtime = setting("XDG_RUNTIME_DIR");
        if (!runtime) return false;
        path = std::string(runtime) + "/" + path;
    }
    return socketAnswers(path, false);
}

}  // namespace

TerminalStreams processTerminal() {
    // Prompts and status go to stderr, not stdout, and each stream is tested for a terminal on its
    // own.
    return {stdin, stderr, isatty(STDIN_FILENO) == 1, isatty(STDERR_FILENO) == 1};
}

std::unique_ptr<WindowSystem> makeTerminalWindows(const TerminalStreams &streams) {
    return std::make_unique<TerminalWindows>(streams);
}

WindowSystem &terminalWindows() {
    // Built once, on first use, from the process's stdin and stderr.
    static TerminalWindows instance(processTerminal());
    return instance;
}

void installGraphicalWindows(GraphicalWindowsProbe probe) {
    graphicalProbe.store(probe);
}

// If there is no probe, or the probe returns null, the terminal windows are used.
WindowSystem &chooseWindows(bool programWantsWindows) {
    if (GraphicalWindowsProbe probe = graphicalProbe.load())
        if (WindowSystem *graphical = probe(programWantsWindows)) return *graphical;
    return terminalWindows();
}

bool displayAvailable() {
    if (setting("QT_QPA_PLATFORM")) return true;  // the program's user chose a platform
    const char *x11 = setting("DISPLAY");
    const char *wayland = setting("WAYLAND_DISPLAY");
    // Either reachable display is enough.
    return (x11 && x11Reachable(x11)) || (wayland && waylandReachable(wayland));
}

// Any value not listed, including a negative one, gives Normal.
ShowState showStateOf(int32_t showCommand) {
    switch (showCommand) {
        case 0:
            return ShowState::Hidden;
        case 2:  // minimised
        case 6:  // minimise
        case 7:  // minimised, not activated
            return ShowState::Minimized;
        case 3:
            return ShowState::Maximized;
        default:
            return ShowState::Normal;
    }
}

}  // namespace qel::platform
