// Handles that close themselves, for the file layer's tests.
#pragma once

#include <memory>

#include "qelfile.h"

namespace qel::test {

struct FileCloser {
    void operator()(QELFileHandle *h) const { QELFileClose(h); }
};
using File = std::unique_ptr<QELFileHandle, FileCloser>;

inline File createFile(const std::string &path, int32_t bufferSize) {
    return File(QELFileCreate(bufferSize, path.c_str()));
}
inline File openFile(const std::string &path, int32_t bufferSize, uint32_t mode = QELFILE_READ) {
    return File(QELFileOpen(bufferSize, path.c_str(), mode));
}

}  // namespace qel::test
