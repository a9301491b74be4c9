// Buffer, direction and the operating-system transfers beneath every function.
#include <algorithm>

#include "file_internal.h"
#include "os_file.h"
#include "qel_alloc.h"

namespace qel::file {

uint32_t logicalPosition(const QELFileHandle *h) {
    // Writing: the buffer starts at filePos. Reading: it starts at filePos - bufferFill, and a
    // partially read byte counts as not yet passed, e.g. 4096 filled from 0, bufferPos 10,
    // bitCount 3 gives 9.
    if (h->writing) return h->filePos + h->bufferPos;
    return h->filePos - h->bufferFill + h->bufferPos - (h->bitCount != 0 ? 1 : 0);
}

void ensureBuffer(QELFileHandle *h) {
    if (h->buffer || h->bufferSize == 0) return;
    h->buffer = static_cast<uint8_t *>(alignedAlloc(h->bufferSize));
    // A zero size sends every transfer straight to the operating system.
    if (!h->buffer) h->bufferSize = h->bufferFill = h->bufferPos = 0;
}

void turnToReading(QELFileHandle *h) {
    if (!h->writing) return;
    const uint32_t position = logicalPosition(h);
    writeOut(h);
    h->writing = 0;
    // Both at bufferSize: the buffer is empty and logicalPosition equals filePos, so QELFileSetPos
    // seeks only when the position moved.
    h->bufferFill = h->bufferPos = h->bufferSize;
    QELFileSetPos(h, position);
}

void turnToWriting(QELFileHandle *h) {
    if (h->writing) return;
    const uint32_t position = logicalPosition(h);
    h->writing = 1;
    // The whole buffer becomes room; read-ahead is dropped and QELFileSetPos moves the
    // operating-system position back to the logical one.
    h->bufferFill = h->bufferSize;
    h->bufferPos = 0;
    h->bitCount = h->bitBuffer = 0;
    QELFileSetPos(h, position);
}

uint32_t readFile(QELFileHandle *h, void *dest, uint32_t count) {
    count = std::min(count, UINT32_MAX - h->filePos);
    const uint32_t got = os::read(h->osHandle, dest, count);
    h->filePos += got;
    return got;
}

uint32_t writeFile(QELFileHandle *h, const void *src, uint32_t count) {
    const uint32_t room = std::min(count, UINT32_MAX - h->filePos);
    const uint32_t put = os::write(h->osHandle, src, room);
    // Compared with count, not room, so a write cut at the 4 GiB limit also counts as an error.
    if (put < count) h->writeError = 1;
    if (put > 0) h->uncommitted = 1;
    h->filePos += put;
    if (h->knownSize != kUnknownSize && h->filePos > h->knownSize) h->knownSize = h->filePos;
    return put;
}

void writeOut(QELFileHandle *h) {
    QELFileByteAlign(h);
    if (h->writing && h->bufferPos > 0) {
        writeFile(h, h->buffer, h->bufferPos);
        h->bufferPos = 0;
    }
}

}  // namespace qel::file
