// Text lines and the handle's name.
#include <cstring>

#include "file_internal.h"

using namespace qel::file;

extern "C" {

// Stops after a newline, at end of file or when capacity - 1 bytes are stored; trailing CR and LF
// are cut, and dest comes back even when nothing was read.
QEL_EXPORT char *QEL_CALL QELFileGetLine(QELFileHandle *file, char *dest, uint32_t capacity) {
    if (!dest || capacity == 0) return nullptr;
    uint32_t stored = 0;
    while (stored + 1 < capacity && !QELFileAtEnd(file)) {
        const char c = static_cast<char>(QELFileGet8(file));
        dest[stored++] = c;
        if (c == '\n') break;
    }
    while (stored > 0 && (dest[stored - 1] == '\r' || dest[stored - 1] == '\n')) stored--;
    dest[stored] = '\0';
    return dest;
}

QEL_EXPORT char *QEL_CALL QELFileGetName(QELFileHandle *file, char *dest) {
    if (!isOpen(file)) return nullptr;
    if (dest) std::memcpy(dest, file->name, std::strlen(file->name) + 1);
    // Points into the handle, so it lives until QELFileClose.
    return file->name;
}

}  // extern "C"
