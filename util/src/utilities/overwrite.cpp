// overwrite: may an existing file be replaced?
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "qelutil_status.h"
#include "qelutil_utilities.h"

extern "C" QEL_EXPORT int32_t QEL_CALL overwrite(const char *name, int32_t dialog) {
    if (!name) return 1;
    const int fd = open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 1;  // nothing there to lose
    close(fd);
    // The question holds the whole name, however long.
    const std::string question = std::string("File ") + name + " exists, overwrite?";
    if (dialog) return QELDialogAsk(question.c_str(), 0) == 1 ? 1 : 0;
    return StatusAsk(question.c_str(), 1) ? 1 : 0;
}
