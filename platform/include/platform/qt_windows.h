// The Qt form of the status and dialog windows and of the message boxes
// (built into qelplatform_qt; this header needs no Qt).
#pragma once

#include "platform/window_handles.h"
#include "platform/window_system.h"

namespace qel::platform::qt {

// Offers the Qt windows to chooseWindows and installs Qt message boxes
// (which fall back to the terminal form while there is no QApplication).
// The Qt windows serve the thread of an existing QApplication; without one
// they create it when the program asked for windows and a display is
// available.
void installQtWindows();

// The Qt window system itself (for tests that want it whatever the rule says;
// a QApplication must exist on the calling thread).
WindowSystem &qtWindows();

}  // namespace qel::platform::qt
