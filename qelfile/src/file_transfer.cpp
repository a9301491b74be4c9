// Byte transfers: raw, continuing the bit stream, and fixed-size values.
#include <algorithm>
#include <cstring>

#include "file_internal.h"

using namespace qel::file;

namespace {

// The direct path of the fixed-size reads and writes: the whole value lies in
// (or fits in) the buffer, the direction matches and no bit is pending.
bool valueInBuffer(const QELFileHandle *h, uint32_t bytes, bool writing) {
    // For writes bufferFill is the buffer's room, so the same test asks whether the value fits.
    return isOpen(h) && h->buffer && h->writing == (writing ? 1u : 0u) && h->bitCount == 0 &&
           h->bufferPos <= h->bufferFill && h->bufferFill - h->bufferPos >= bytes;
}

uint32_t getValue(QELFileHandle *h, uint32_t bytes) {
    uint8_t b[4] = {0, 0, 0, 0};
    if (valueInBuffer(h, bytes, false)) {
        std::memcpy(b, h->buffer + h->bufferPos, bytes);
        h->bufferPos += bytes;
    } else {
        QELFileGet(h, b, bytes);
    }
    // Little-endian; bytes a short read did not deliver stay zero.
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}

uint32_t putValue(QELFileHandle *h, uint32_t value, uint32_t bytes) {
    const uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                          static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    if (valueInBuffer(h, bytes, true)) {
        std::memcpy(h->buffer + h->bufferPos, b, bytes);
        h->bufferPos += bytes;
    } else {
        QELFilePut(h, b, bytes);
    }
    return value;
}

}  // namespace

extern "C" {

// Copies buffered bytes, then either reads the rest straight into dest or refills the buffer and
// loops; a refill of zero bytes ends it short. Without a buffer bufferSize is 0, so every read
// goes direct.
QEL_EXPORT uint32_t QEL_CALL QELFileGetNB(QELFileHandle *file, void *dest, uint32_t count) {
    if (!isOpen(file) || count == 0 || !dest) return 0;
    ensureBuffer(file);
    turnToReading(file);
    auto *out = static_cast<uint8_t *>(dest);
    uint32_t delivered = 0;
    for (;;) {
        if (file->bufferPos < file->bufferFill) {
            const uint32_t n = std::min(file->bufferFill - file->bufferPos, count - delivered);
            std::memcpy(out + delivered, file->buffer + file->bufferPos, n);
            file->bufferPos += n;
            delivered += n;
        }
        const uint32_t wanted = count - delivered;
        if (wanted == 0) return delivered;
        // Requests at least as large as the buffer bypass it.
        if (wanted >= file->bufferSize) return delivered + readFile(file, out + delivered, wanted);
        file->bufferFill = readFile(file, file->buffer, file->bufferSize);
        file->bufferPos = 0;
        if (file->bufferFill == 0) return delivered;
    }
}

// Bytes the buffer takes count as accepted, so a later failed flush shows only in writeError.
QEL_EXPORT uint32_t QEL_CALL QELFilePutNB(QELFileHandle *file, const void *src, uint32_t count) {
    if (!isOpen(file) || count == 0 || !src) return 0;
    ensureBuffer(file);
    turnToWriting(file);
    auto *in = static_cast<const uint8_t *>(src);
    uint32_t accepted = 0;
    for (;;) {
        const uint32_t rest = count - accepted;
        // Copies only into a buffer with room that is already in use or that the rest fits in, so
        // a large write into an empty buffer skips it. Example with 4096: 100 buffered plus 10000
        // copies 3996, flushes 4096 and writes 6004 directly.
        if (file->bufferPos < file->bufferFill &&
            (file->bufferPos > 0 || rest < file->bufferFill)) {
            const uint32_t n = std::min(file->bufferFill - file->bufferPos, rest);
            std::memcpy(file->buffer + file->bufferPos, in + accepted, n);
            file->bufferPos += n;
            accepted += n;
        }
        if (accepted == count) return accepted;
        // The buffer is reset even when writeFile took less.
        if (file->bufferPos > 0) {
            writeFile(file, file->buffer, file->bufferPos);
            file->bufferPos = 0;
        }
        // A rest smaller than the buffer goes back through the copy above.
        if (count - accepted < file->bufferFill) continue;
        return accepted + writeFile(file, in + accepted, count - accepted);
    }
}

QEL_EXPORT uint32_t QEL_CALL QELFileGet(QELFileHandle *file, void *dest, uint32_t count) {
    const uint32_t got = QELFileGetNB(file, dest, count);
    // A zero result also covers a null or closed handle, before file is dereferenced.
    if (got == 0 || file->bitCount == 0) return got;
    // Each delivered byte takes the rest of the partial byte and the low bits
    // of the next one; the last byte read becomes the partial byte.
    auto *b = static_cast<uint8_t *>(dest);
    // used bits of the partial byte are consumed and carry holds the 8 - used still unread.
    // Example: used 3, carry 0x16, raw 0xFF gives 0xF6 and the next carry 0x1F.
    const uint32_t used = file->bitCount;
    uint32_t carry = file->bitBuffer >> used;
    file->bitBuffer = b[got - 1];
    for (uint32_t i = 0; i < got; i++) {
        const uint32_t raw = b[i];
        b[i] = static_cast<uint8_t>((raw << (8 - used)) | carry);
        carry = raw >> used;
    }
    return got;
}

// bitCount stays the same throughout: each input byte shifts up by used and pushes out exactly one
// byte.
QEL_EXPORT uint32_t QEL_CALL QELFilePut(QELFileHandle *file, const void *src, uint32_t count) {
    if (!isOpen(file) || count == 0 || !src) return 0;
    ensureBuffer(file);
    turnToWriting(file);
    if (file->bitCount == 0) return QELFilePutNB(file, src, count);
    // Each byte is merged behind the pending bits; the bits shifted out above
    // bit 7 stay pending.
    auto *in = static_cast<const uint8_t *>(src);
    const uint32_t used = file->bitCount;
    // Merged bytes go out in 256-byte batches through QELFilePutNB, which does no merging of its
    // own.
    uint8_t chunk[256];
    uint32_t accepted = 0;
    for (uint32_t done = 0; done < count;) {
        const uint32_t n = std::min<uint32_t>(sizeof chunk, count - done);
        for (uint32_t i = 0; i < n; i++) {
            // Example: used 3, pending 0x5, byte 0xFF: word 0x7FD, 0xFD goes out and 0x07 stays
            // pending.
            const uint32_t word = (static_cast<uint32_t>(in[done + i]) << used) | file->bitBuffer;
            chunk[i] = static_cast<uint8_t>(word);
            file->bitBuffer = (word >> 8) & 0xFF;
        }
        accepted += QELFilePutNB(file, chunk, n);
        done += n;
    }
    return accepted;
}

// Get8, Get16 and Get32 read 1, 2 or 4 bytes little-endian, with missing bytes as zero.
QEL_EXPORT uint32_t QEL_CALL QELFileGet8(QELFileHandle *file) {
    return getValue(file, 1);
}
QEL_EXPORT uint32_t QEL_CALL QELFileGet16(QELFileHandle *file) {
    return getValue(file, 2);
}
QEL_EXPORT uint32_t QEL_CALL QELFileGet32(QELFileHandle *file) {
    return getValue(file, 4);
}

QEL_EXPORT uint32_t QEL_CALL QELFilePut8(QELFileHandle *file, uint32_t value) {
    return putValue(file, value, 1);
}
QEL_EXPORT uint32_t QEL_CALL QELFilePut16(QELFileHandle *file, uint32_t value) {
    return putValue(file, value, 2);
}
QEL_EXPORT uint32_t QEL_CALL QELFilePut32(QELFileHandle *file, uint32_t value) {
    return putValue(file, value, 4);
}

}  // extern "C"
