// The Qt form of the file choosers (built into qelplatform_qt; this header
// needs no Qt).
#pragma once

namespace qel::platform::qt {

// Installs the Qt file choosers for the whole process. They serve the thread
// of the program's QApplication; asked from elsewhere, or without one, they
// answer as cancelled.
void installQtFileChooser();

}  // namespace qel::platform::qt
