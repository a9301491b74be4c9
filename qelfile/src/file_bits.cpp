// The bit stream: values of 1 to 32 bits, least significant bit first; bit k
// of the stream is bit k mod 8 of byte k div 8.
#include "file_internal.h"

using namespace qel::file;

namespace {

uint32_t lowBits(uint32_t value, uint32_t n) {
    return n >= 32 ? value : value & ((1u << n) - 1);
}

// 1 to 32: widths wrap around modulo 32.
uint32_t effectiveWidth(uint32_t n) {
    // Example: n = 33 gives 1 and n = 64 gives 32; callers turn n = 0 away before this.
    return (n - 1) % 32 + 1;
}

uint32_t get24(QELFileHandle *h) {
    uint8_t b[3] = {0, 0, 0};
    QELFileGet(h, b, 3);
    return b[0] | b[1] << 8 | b[2] << 16;
}

void put24(QELFileHandle *h, uint32_t value) {
    const uint8_t b[3] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                          static_cast<uint8_t>(value >> 16)};
    QELFilePut(h, b, 3);
}

}  // namespace

extern "C" {

// Whole bytes come first through the byte reads, which realign to a pending bit offset; the
// remaining 1 to 7 bits then come from the partial byte and land above the whole bytes.
QEL_EXPORT uint32_t QEL_CALL QELFileGetBits(QELFileHandle *file, uint32_t n) {
    if (!isOpen(file) || n == 0) return 0;
    n = effectiveWidth(n);
    switch (n) {
        case 32:
            return QELFileGet32(file);
        case 24:
            return get24(file);
        case 16:
            return QELFileGet16(file);
        case 8:
            return QELFileGet8(file);
    }
    ensureBuffer(file);
    turnToReading(file);
    uint32_t result = 0;
    uint32_t whole = 0;
    if (n > 24) {
        result = get24(file);
        whole = 24;
    } else if (n > 16) {
        result = QELFileGet16(file);
        whole = 16;
    } else if (n > 8) {
        result = QELFileGet8(file);
        whole = 8;
    }
    const uint32_t r = n - whole;  // 1 to 7
    // While reading, bitCount counts the bits of bitBuffer already consumed, so 0 means no partial
    // byte and 8 - bitCount bits remain unread.
    const uint32_t available = file->bitCount != 0 ? 8 - file->bitCount : 0;
    uint32_t bits = file->bitCount != 0 ? file->bitBuffer >> file->bitCount : 0;
    // Too few bits are left, so one raw byte is fetched. Example: bitCount 5 leaves 3 bits, r = 4
    // takes them plus 1 bit of the new byte, and bitCount becomes 9 % 8 = 1.
    if (available < r) {
        uint8_t next = 0;
        QELFileGetNB(file, &next, 1);
        file->bitBuffer = next;
        bits |= static_cast<uint32_t>(next) << available;
        file->bitCount = (file->bitCount + r) % 8;
    } else {
        file->bitCount += r;
        // A used-up partial byte returns to the no-partial-byte state.
        if (file->bitCount == 8) file->bitCount = file->bitBuffer = 0;
    }
    return result | lowBits(bits, r) << whole;
}

// Mirrors QELFileGetBits: whole bytes first, then the remaining bits merged behind those already
// pending; value comes back unchanged.
QEL_EXPORT uint32_t QEL_CALL QELFilePutBits(QELFileHandle *file, uint32_t value, uint32_t n) {
    if (!isOpen(file) || n == 0) return 0;
    n = effectiveWidth(n);
    switch (n) {
        case 32:
            return QELFilePut32(file, value);
        case 24:
            put24(file, value);
            return value;
        case 16:
            QELFilePut16(file, value);
            return value;
        case 8:
            QELFilePut8(file, value);
            return value;
    }
    ensureBuffer(file);
    turnToWriting(file);
    uint32_t rest = value;
    uint32_t whole = 0;
    if (n > 24) {
        put24(file, rest);
        whole = 24;
    } else if (n > 16) {
        QELFilePut16(file, rest);
        whole = 16;
    } else if (n > 8) {
        QELFilePut8(file, rest);
        whole = 8;
    }
    rest >>= whole;
    const uint32_t r = n - whole;
    // While writing, bitCount counts the bits waiting in bitBuffer.
    const uint32_t pending = file->bitCount != 0 ? file->bitBuffer : 0;
    const uint32_t word = (lowBits(rest, r) << file->bitCount) | pending;
    file->bitCount += r;
    // At most 7 + 7 = 14 bits are held, so one byte out is enough; it goes through QELFilePutNB
    // because it is already merged. Example: 5 pending and 6 new bits write one byte and keep 3.
    if (file->bitCount >= 8) {
        const uint8_t full = static_cast<uint8_t>(word);
        file->bitCount %= 8;
        file->bitBuffer = (word >> 8) & 0xFF;
        QELFilePutNB(file, &full, 1);
    } else {
        file->bitBuffer = word;
    }
    return value;
}

QEL_EXPORT void QEL_CALL QELFileByteAlign(QELFileHandle *file) {
    // Reading drops the unread rest of the partial byte; writing sends the pending bits out as one
    // whole byte.
    if (!isOpen(file) || file->bitCount == 0) return;
    const uint8_t partial = static_cast<uint8_t>(file->bitBuffer);
    file->bitCount = file->bitBuffer = 0;
    if (file->writing) QELFilePutNB(file, &partial, 1);
}

// The bit offset within the current byte: bits consumed while reading, bits pending while writing.
QEL_EXPORT uint32_t QEL_CALL QELFileBitPos(QELFileHandle *file) {
    return isOpen(file) ? file->bitCount : 0;
}

}  // extern "C"
