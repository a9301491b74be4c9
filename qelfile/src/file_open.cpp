// Opening, creating and closing handles.
#include <cstring>

#include "file_internal.h"
#include "os_file.h"
#include "qel_alloc.h"

namespace qel::file {
namespace {

uint32_t absoluteSize(int32_t bufferSize) {
    return bufferSize < 0 ? 0u - static_cast<uint32_t>(bufferSize)
                          : static_cast<uint32_t>(bufferSize);
}

// A zeroed handle holding the name, or null when the name is missing, too
// long for the handle or memory is short.
QELFileHandle *newHandle(int32_t bufferSize, const char *name) {
    if (!name) return nullptr;
    const size_t length = std::strlen(name);
    if (length >= QEL_PATH_MAX) return nullptr;
    auto *h = static_cast<QELFileHandle *>(alignedAlloc(sizeof(QELFileHandle)));
    if (!h) return nullptr;
    std::memset(h, 0, sizeof *h);
    h->osHandle = -1;
    h->bufferSize = h->bufferFill = os::bufferSizeFor(absoluteSize(bufferSize));
    std::memcpy(h->name, name, length + 1);
    h->knownSize = kUnknownSize;
    return h;
}

QELFileHandle *create(int32_t bufferSize, const char *name) {
    QELFileHandle *h = newHandle(bufferSize, name);
    if (!h) return nullptr;
    h->osHandle = os::createEmpty(name);
    if (h->osHandle < 0) {
        alignedFree(h);
        return nullptr;
    }
    h->writing = 1;
    return h;
}

}  // namespace
}  // namespace qel::file

using namespace qel::file;

extern "C" {

QEL_EXPORT QELFileHandle *QEL_CALL QELFileOpen(int32_t bufferSize, const char *name,
                                               uint32_t mode) {
    if (mode != QELFILE_READ && mode != QELFILE_READWRITE) return nullptr;
    QELFileHandle *h = newHandle(bufferSize, name);
    if (!h) return nullptr;
    h->osHandle = os::openExisting(name, mode == QELFILE_READWRITE);
    if (h->osHandle < 0) {
        qel::alignedFree(h);
        return nullptr;
    }
    h->bufferPos = h->bufferFill;  // nothing buffered yet
    return h;
}

// Others may read a file while it is written in both cases: on this platform
// only a second creator of the same file is kept out (advisory lock).
QEL_EXPORT QELFileHandle *QEL_CALL QELFileCreate(int32_t bufferSize, const char *name) {
    return create(bufferSize, name);
}

QEL_EXPORT QELFileHandle *QEL_CALL QELFileCreateWithRead(int32_t bufferSize, const char *name) {
    return create(bufferSize, name);
}

QEL_EXPORT void QEL_CALL QELFileClose(QELFileHandle *file) {
    if (!file) return;
    if (isOpen(file)) {
        QELFileFlush(file);
        os::close(file->osHandle);
        file->osHandle = -1;
    }
    qel::alignedFree(file->buffer);
    qel::alignedFree(file);
}

QEL_EXPORT uint32_t QEL_CALL qelfilesize(const char *name) {
    if (!name) return 0;
    const int fd = os::openExisting(name, false);
    if (fd < 0) return 0;
    const int64_t size = os::size(fd);
    os::close(fd);
    if (size < 0) return 0;
    return size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
}

}  // extern "C"
