// Position, size, alignment and flushing.
#include <algorithm>

#include "file_internal.h"
#include "os_file.h"

using namespace qel::file;

namespace {

// Measures the file once; later growth through this handle keeps it current.
uint32_t knownSize(QELFileHandle *h) {
    if (h->knownSize == kUnknownSize) {
        const int64_t size = os::size(h->osHandle);
        // All ones means "not measured", so the largest size kept is one less.
        h->knownSize =
            size < 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(size, kUnknownSize - 1));
    }
    return h->knownSize;
}

void writeZeros(QELFileHandle *h, uint32_t count) {
    static const uint8_t zeros[4096] = {};
    while (count > 0) {
        const uint32_t n = std::min<uint32_t>(count, sizeof zeros);
        if (QELFilePutNB(h, zeros, n) != n) return;
        count -= n;
    }
}

}  // namespace

extern "C" {

QEL_EXPORT uint32_t QEL_CALL QELFileGetPos(QELFileHandle *file) {
    return isOpen(file) ? logicalPosition(file) : 0;
}

QEL_EXPORT uint32_t QEL_CALL QELFileSetPos(QELFileHandle *file, uint32_t position) {
    if (!isOpen(file)) return 0;
    const uint32_t current = logicalPosition(file);
    if (position == current) return current;
    if (file->knownSize != kUnknownSize && current > file->knownSize) file->knownSize = current;
    if (file->writing) writeOut(file);
    const int64_t blockStart = static_cast<int64_t>(file->filePos) - file->bufferFill;
    if (!file->writing && file->bufferPos < file->bufferFill && blockStart <= position &&
        position < file->filePos) {
        file->bufferPos = static_cast<uint32_t>(position - blockStart);
    } else {
        file->bufferPos = file->writing ? 0 : file->bufferFill;
        os::seek(file->osHandle, position);
        file->filePos = position;
    }
    file->bitCount = file->bitBuffer = 0;
    return current;
}

QEL_EXPORT uint32_t QEL_CALL QELFileSize(QELFileHandle *file) {
    if (!isOpen(file)) return 0;
    return std::max(logicalPosition(file), knownSize(file));
}

QEL_EXPORT uint8_t QEL_CALL QELFileAtEnd(QELFileHandle *file) {
    if (!isOpen(file)) return 1;
    return logicalPosition(file) >= knownSize(file) ? 1 : 0;
}

QEL_EXPORT void QEL_CALL QELFileAlign(QELFileHandle *file, uint32_t n) {
    if (!isOpen(file) || n == 0) return;
    QELFileByteAlign(file);
    const uint32_t position = logicalPosition(file);
    if (position % n == 0) return;
    const uint64_t target = static_cast<uint64_t>(position) + (n - position % n);
    if (target > UINT32_MAX) return;
    const uint32_t size = QELFileSize(file);
    if (target <= size) {
        QELFileSetPos(file, static_cast<uint32_t>(target));
    } else {
        QELFileSetPos(file, size);
        writeZeros(file, static_cast<uint32_t>(target) - size);
    }
}

QEL_EXPORT uint32_t QEL_CALL QELFileIsInBuffer(QELFileHandle *file, uint32_t position) {
    if (!isOpen(file) || file->writing || !file->buffer || file->bufferPos >= file->bufferFill)
        return 0;
    const int64_t blockStart = static_cast<int64_t>(file->filePos) - file->bufferFill;
    return blockStart <= position && position < file->filePos ? 1 : 0;
}

QEL_EXPORT void QEL_CALL QELFileFlush(QELFileHandle *file) {
    if (!isOpen(file)) return;
    writeOut(file);
    // Commit whatever went to the file since the last commit, also when an
    // earlier seek or direction change already wrote the buffer out. Data the
    // disk could not take counts as a failed write.
    if (file->uncommitted) {
        if (!os::commit(file->osHandle)) file->writeError = 1;
        file->uncommitted = 0;
    }
}

}  // extern "C"
