// State rules shared by the file layer's functions.
#pragma once

#include <cstdint>

#include "qelfile.h"

namespace qel::file {

constexpr uint32_t kUnknownSize = 0xFFFFFFFFu;

inline bool isOpen(const QELFileHandle *h) {
    return h && h->osHandle >= 0;
}

// The position QELFileGetPos reports.
uint32_t logicalPosition(const QELFileHandle *h);

// Allocates the buffer on the first transfer; without memory the handle works
// unbuffered.
void ensureBuffer(QELFileHandle *h);

// Direction changes keep the logical position. Turning to reading writes out
// what the buffer holds (the partial byte padded); turning to writing drops
// what was read ahead and the partial byte being read.
void turnToReading(QELFileHandle *h);
void turnToWriting(QELFileHandle *h);

// Operating-system transfers at filePos, which they advance. A write that
// transfers fewer bytes than asked sets writeError; writes never carry the
// position past 4 GiB - 1, the largest offset a handle can express.
uint32_t readFile(QELFileHandle *h, void *dest, uint32_t count);
uint32_t writeFile(QELFileHandle *h, const void *src, uint32_t count);

// Pads and writes the partial byte, then the buffer (no commit to disk).
void writeOut(QELFileHandle *h);

}  // namespace qel::file
