// Choosing between the windows (Qt) and the terminal for the status and
// dialog windows. The Qt form lives in qelplatform_qt and offers itself
// through installGraphicalWindows (see platform/qt_windows.h); without it
// only the terminal exists.
#pragma once

#include <memory>

#include "platform/dialog_window.h"
#include "platform/status_window.h"

namespace qel::platform {

class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    virtual std::unique_ptr<StatusWindow> makeStatusWindow() = 0;
    virtual std::unique_ptr<DialogWindow> makeDialogWindow() = 0;
};

// The terminal form: status lines and captions on stderr, Enter awaited on
// stdin when it is a terminal.
WindowSystem &terminalWindows();

// A graphical form answers whether it can serve the calling thread, given
// whether the program asked for windows; null when it can't.
using GraphicalWindowsProbe = WindowSystem *(*)(bool programWantsWindows);
void installGraphicalWindows(GraphicalWindowsProbe probe);

// The graphical form when it is installed and can serve, else the terminal.
WindowSystem &chooseWindows(bool programWantsWindows);

// Whether a display is there to show windows on: QT_QPA_PLATFORM set, or a
// local X display (DISPLAY) or Wayland display (WAYLAND_DISPLAY) whose socket
// answers, or an X display on another host.
bool displayAvailable();

}  // namespace qel::platform
