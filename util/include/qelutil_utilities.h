/* qelutil: the allocator and small utilities.
 *
 * Window handles: a window of the suite's programs is known by a number that
 * fits a signed 32-bit switch value ("/#"), 0 meaning none. The number names
 * the process that owns the window as well as the window, so a handle passed
 * on a command line reaches the window from another program. */
#ifndef QELUTIL_UTILITIES_H
#define QELUTIL_UTILITIES_H

#include <stdint.h>

#include "qelapi.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef uintptr_t QELWindowHandle;

/* A block aligned to 32 bytes, or null for a size of 0 or 0xFFFFFFFF (no
 * message) or when memory runs out (after the message box "Error: ran out
 * of memory!", title "Memory Error"). Blocks go back through qelfree of this
 * library; qelfree(null) does nothing. */
QEL_EXPORT void *QEL_CALL qelmalloc(uint32_t size);
QEL_EXPORT void QEL_CALL qelfree(void *pointer);

/* Divides both values by their greatest common divisor; nothing changes
 * when either is 0. */
QEL_EXPORT void QEL_CALL GCDNums(uint32_t *numerator, uint32_t *denominator);

/* Frame time (1/100000 s) of a rate setting: 0 unset; 1 and above frames per
 * second; -1 to -1500 minus milliseconds per frame; below -1500 minus the
 * frame time. A nonzero result below 5 becomes 5. */
QEL_EXPORT int32_t QEL_CALL MakeFrameRate(int32_t rate);

/* Writes "250 milliseconds", "1 second", "2 minutes 1 second", "1 hour 0
 * minutes" (at most 32 bytes) and returns destination. */
QEL_EXPORT char *QEL_CALL GetElapsedTime(char *destination, uint32_t milliseconds);
/* The same; null (nothing written) when it does not fit. */
QEL_EXPORT char *QEL_CALL GetElapsedTimeN(char *destination, uint32_t destinationSize,
                                          uint32_t milliseconds);

/* Appends text (without terminator, no line ending added) to the file,
 * creating it when needed; does nothing when neither works. */
QEL_EXPORT void QEL_CALL LogString(const char *name, const char *text);

/* Hands count bytes at data, with tag and sender, to the receiver registered
 * for the target window, and returns once it has handled them. A window of
 * this process is served on the calling thread; a window of another process
 * through that process's local socket (waiting at most 30 seconds). Unknown
 * or vanished windows are ignored. */
QEL_EXPORT void QEL_CALL CopyData(QELWindowHandle target, QELWindowHandle sender, uint32_t tag,
                                  uint32_t count, const void *data);

/* 1 when the file may be written: it does not exist, or the user answered
 * Yes to "File <name> exists, overwrite?" (through the dialog window when
 * dialog is nonzero, else the status window with No as the default). */
QEL_EXPORT int32_t QEL_CALL overwrite(const char *name, int32_t dialog);

/* The process's table of windows, published for the suite's platform layer:
 * a program's own copy of that layer finds it here and shares it, so that
 * window handles stay unique within the process. Not for other callers. */
QEL_EXPORT const void *QEL_CALL QELWindowTable(void);

#ifdef __cplusplus
}
#endif

#endif
