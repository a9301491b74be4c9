// When the library is loaded, its Qt windows and message boxes offer
// themselves (they serve only when a QApplication exists or may be made).
#if QEL_WITH_QT
#include "platform/qt_windows.h"

namespace {
__attribute__((constructor)) void offerQtWindows() {
    qel::platform::qt::installQtWindows();
}
}  // namespace
#endif
