// Publishes this library's table of windows to the whole process, so that a
// program's own copy of the platform layer hands out handles from the same
// table (see platform/window_handles.h).
#include "platform/window_handles.h"
#include "qelutil_utilities.h"

extern "C" QEL_EXPORT const void *QEL_CALL QELWindowTable(void) {
    return qel::platform::windowTableOfThisCopy();
}
