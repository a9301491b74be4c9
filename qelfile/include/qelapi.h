/* Export and calling-convention markers shared by the suite's C interfaces.
 *
 * QEL_CALL is the calling convention of every exported function and callback.
 * The suite's interfaces use the callee-pops convention on 32-bit Windows;
 * on this platform there is only one convention, so the marker is empty.
 * QEL_EXPORT makes a function part of a shared library's interface; every
 * other symbol is hidden. */
#ifndef QELAPI_H
#define QELAPI_H

#define QEL_CALL
#define QEL_EXPORT __attribute__((visibility("default")))

/* Longest path, terminator included, that any name buffer of the suite holds. */
#define QEL_PATH_MAX 4096

#endif
