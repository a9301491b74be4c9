// CopyData: handing a block of data to another window, in this process or
// another one (see platform/window_handles.h for how it travels).
#include "platform/window_handles.h"
#include "qelutil_utilities.h"

extern "C" QEL_EXPORT void QEL_CALL CopyData(QELWindowHandle target, QELWindowHandle sender,
                                             uint32_t tag, uint32_t count, const void *data) {
    // The target's answer is not looked at, as before.
    qel::platform::sendCopyData(target, {sender, tag, count, data});
}
