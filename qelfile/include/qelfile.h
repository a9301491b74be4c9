/* The buffered file layer: one handle over an operating-system file with a
 * single transfer buffer that serves reading and writing in turn, byte, 16-bit
 * and 32-bit transfers in little-endian order, a continuous bit stream (values
 * of 1 to 32 bits, least significant bit first), text lines, alignment and a
 * few whole-file operations.
 *
 * Every function takes the handle first; a closed handle makes every query
 * answer 0 (QELFileAtEnd: true) and every transfer do nothing. Names may hold
 * up to QEL_PATH_MAX - 1 characters; longer names are refused (null handle). */
#ifndef QELFILE_H
#define QELFILE_H

#include <stdint.h>

#include "qelapi.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Modes of QELFileOpen. */
#define QELFILE_READ 250
#define QELFILE_READWRITE 251

typedef struct QELFileHandle {
    int32_t osHandle;    /* file descriptor; -1 = closed */
    uint32_t writeError; /* 1 once a write transferred fewer bytes than asked */
    char name[QEL_PATH_MAX];
    uint8_t *buffer;     /* allocated on the first transfer; null when bufferSize is 0 */
    uint32_t bufferSize; /* capacity in bytes */
    uint32_t bufferFill; /* reading: valid bytes; writing: bytes the buffer may hold */
    uint32_t bufferPos;  /* index of the next byte in the buffer */
    uint32_t filePos;    /* reading: offset past the buffered block; writing: offset of buffer[0] */
    uint32_t knownSize;  /* file size as far as known; 0xFFFFFFFF = not yet measured */
    uint32_t bitCount;   /* 0..7: bits of the current partial byte already used */
    uint32_t bitBuffer;  /* the current partial byte */
    uint32_t writing;    /* 0 = buffer holds read data; 1 = buffer holds data to write */
    uint32_t uncommitted; /* internal: data went to the file since the last commit */
} QELFileHandle;

/* Opening and closing. */
QEL_EXPORT QELFileHandle *QEL_CALL QELFileOpen(int32_t bufferSize, const char *name, uint32_t mode);
QEL_EXPORT QELFileHandle *QEL_CALL QELFileCreate(int32_t bufferSize, const char *name);
QEL_EXPORT QELFileHandle *QEL_CALL QELFileCreateWithRead(int32_t bufferSize, const char *name);
QEL_EXPORT void QEL_CALL QELFileClose(QELFileHandle *file);
QEL_EXPORT uint32_t QEL_CALL qelfilesize(const char *name);

/* Byte and value transfers. */
QEL_EXPORT uint32_t QEL_CALL QELFileGetNB(QELFileHandle *file, void *dest, uint32_t count);
QEL_EXPORT uint32_t QEL_CALL QELFileGet(QELFileHandle *file, void *dest, uint32_t count);
QEL_EXPORT uint32_t QEL_CALL QELFileGet8(QELFileHandle *file);
QEL_EXPORT uint32_t QEL_CALL QELFileGet16(QELFileHandle *file);
QEL_EXPORT uint32_t QEL_CALL QELFileGet32(QELFileHandle *file);
QEL_EXPORT uint32_t QEL_CALL QELFileGetBits(QELFileHandle *file, uint32_t n);
QEL_EXPORT uint32_t QEL_CALL QELFilePutNB(QELFileHandle *file, const void *src, uint32_t count);
QEL_EXPORT uint32_t QEL_CALL QELFilePut(QELFileHandle *file, const void *src, uint32_t count);
QEL_EXPORT uint32_t QEL_CALL QELFilePut8(QELFileHandle *file, uint32_t value);
QEL_EXPORT uint32_t QEL_CALL QELFilePut16(QELFileHandle *file, uint32_t value);
QEL_EXPORT uint32_t QEL_CALL QELFilePut32(QELFileHandle *file, uint32_t value);
QEL_EXPORT uint32_t QEL_CALL QELFilePutBits(QELFileHandle *file, uint32_t value, uint32_t n);
/* One text line without its line ending; capacity 0 or a null destination
 * gives null. */
QEL_EXPORT char *QEL_CALL QELFileGetLine(QELFileHandle *file, char *dest, uint32_t capacity);

/* Position and housekeeping. */
QEL_EXPORT uint32_t QEL_CALL QELFileGetPos(QELFileHandle *file);
QEL_EXPORT uint32_t QEL_CALL QELFileSetPos(QELFileHandle *file, uint32_t position);
QEL_EXPORT uint32_t QEL_CALL QELFileSize(QELFileHandle *file);
QEL_EXPORT uint8_t QEL_CALL QELFileAtEnd(QELFileHandle *file);
QEL_EXPORT uint32_t QEL_CALL QELFileBitPos(QELFileHandle *file);
QEL_EXPORT void QEL_CALL QELFileByteAlign(QELFileHandle *file);
/* n = 0 does nothing. */
QEL_EXPORT void QEL_CALL QELFileAlign(QELFileHandle *file, uint32_t n);
QEL_EXPORT uint32_t QEL_CALL QELFileIsInBuffer(QELFileHandle *file, uint32_t position);
QEL_EXPORT void QEL_CALL QELFileFlush(QELFileHandle *file);
/* dest, when given, must hold QEL_PATH_MAX bytes. */
QEL_EXPORT char *QEL_CALL QELFileGetName(QELFileHandle *file, char *dest);
QEL_EXPORT uint32_t QEL_CALL QELFileGetTime(QELFileHandle *file);
QEL_EXPORT void QEL_CALL QELFileSetTime(QELFileHandle *file, uint32_t value);
/* 0 done, 1 not found, 2 other failure. */
QEL_EXPORT uint32_t QEL_CALL QELFileErase(const char *name);
QEL_EXPORT uint32_t QEL_CALL QELFileRename(const char *newName, const char *existingName);

#ifdef __cplusplus
}
#endif

#endif
