// LogString: appending a text to a log file.
#include <cstring>

#include "qelfile.h"
#include "qelutil_utilities.h"

extern "C" QEL_EXPORT void QEL_CALL LogString(const char *name, const char *text) {
    if (!name || !text) return;
    QELFileHandle *file = QELFileOpen(1024, name, QELFILE_READWRITE);
    if (file) {
        QELFileSetPos(file, QELFileSize(file));
    } else if (!(file = QELFileCreate(1024, name))) {
        return;  // neither opened nor created: nothing to log to
    }
    QELFilePut(file, text, static_cast<uint32_t>(std::strlen(text)));
    QELFileClose(file);
}
