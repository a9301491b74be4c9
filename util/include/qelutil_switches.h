/* qelutil: command-line switches, tokens, strings and paths.
 *
 * A switch is '/' followed by a letter (compared after turning a-z into A-Z,
 * so callers name letters in upper case) and its value written directly
 * behind it. Every '/' of a string is a candidate, from the left; the first
 * one whose letter matches and whose following byte has the form the reader
 * wants is the switch, and it is removed from the string once read. What is
 * left after all switches are taken is the list of file names.
 *
 * All functions work in place on zero-terminated 8-bit strings owned by the
 * caller and never allocate. A blank is a byte from 1 to 32; bytes from 128
 * to 255 are ordinary characters (except for TrimAscii).
 *
 * Destinations: the functions without a size argument write at most what
 * their description promises: a switch value or token is never longer than
 * the string it came from, u32toa and CommaNum need 11 and 14 bytes,
 * GetElapsedTime 32. The path functions without a size argument take the
 * caller's buffer to hold QEL_SHORT_PATH bytes, or the path's own length plus
 * its terminator when that is more; a result that would not fit leaves the
 * path as it was (GetTempName then writes an empty string). Each writer has a
 * bounded variant ending in N that takes the destination's size in bytes and
 * reports a result that does not fit instead of writing it.
 *
 * Paths: '/' is this platform's separator; '\' and ':' are accepted as
 * separators too wherever a path is taken apart. This platform has no drive
 * letters: full paths start with '/', so the drive piece of a path is empty
 * and GetDrive answers '/'. */
#ifndef QELUTIL_SWITCHES_H
#define QELUTIL_SWITCHES_H

#include <stdint.h>

#include "qelapi.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Size the unbounded path functions assume for the caller's buffer. */
#define QEL_SHORT_PATH 256

/* ---- Switch readers ---- */

/* "/X" followed by the end or a byte from 1 to 47: removes '/' and the letter
 * (what follows stays) and returns 1; else 0. */
QEL_EXPORT int32_t QEL_CALL GetSwitch(char *string, char letter);

/* "/X" followed by a digit, or '-' and a digit: returns the signed 32-bit
 * value (further digits wrap around) and removes '/', letter, sign and
 * digits; else returns defaultValue. */
QEL_EXPORT int32_t QEL_CALL GetSwitchNum(char *string, char letter, int32_t defaultValue);

/* "/X" followed by a non-blank byte: copies the value (between double quotes
 * when it starts with one, else up to a blank, '/' or the end) into
 * destination, removes the switch and returns 1; else copies defaultText
 * (null: empty) and returns 0. */
QEL_EXPORT int32_t QEL_CALL GetSwitchStr(char *string, char letter, char *destination,
                                         const char *defaultText);
/* The same with the destination's size: -1 (string unchanged, destination
 * empty) when the value, or the default, does not fit. */
QEL_EXPORT int32_t QEL_CALL GetSwitchStrN(char *string, char letter, char *destination,
                                          uint32_t destinationSize, const char *defaultText);

/* "/X" followed by a digit, or '-' and a digit: reads the value with atofr and
 * removes the switch; else stores the defaults. */
QEL_EXPORT void QEL_CALL GetSwitchFractional(char *string, char letter, int32_t *numerator,
                                             int32_t *denominator, int32_t defaultNumerator,
                                             int32_t defaultDenominator);

/* Reads a rational number: [-]digits[.digits][;digits[.digits]], "a;b"
 * meaning a divided by b, in lowest terms (29.97 -> 2997/100, 2.5;2 -> 5/4).
 * A text that starts with none of digit, '.', '-' gives 0/1; a denominator
 * of 0 becomes 1. Returns a pointer to the first byte not consumed. */
QEL_EXPORT char *QEL_CALL atofr(const char *text, int32_t *numerator, int32_t *denominator);

/* ---- Tokens and strings ---- */

/* Moves the first token (a run of non-blanks, plus the blanks and one comma
 * after it when a comma follows) into destination, trailing blanks removed;
 * the string keeps the rest without leading blanks. */
QEL_EXPORT void QEL_CALL GetAndRemoveFirst(char *destination, char *string);
/* The same where a token may be a quoted text (the quotes are dropped and the
 * text trimmed); the rest of the string is trimmed at both ends. */
QEL_EXPORT void QEL_CALL GetAndRemoveFirstQuoted(char *destination, char *string);
/* Bounded variants: 1 when done, 0 (string unchanged, destination empty)
 * when the token does not fit. */
QEL_EXPORT int32_t QEL_CALL GetAndRemoveFirstN(char *destination, uint32_t destinationSize,
                                               char *string);
QEL_EXPORT int32_t QEL_CALL GetAndRemoveFirstQuotedN(char *destination, uint32_t destinationSize,
                                                     char *string);

/* Trims, then removes one pair of enclosing double quotes. */
QEL_EXPORT void QEL_CALL RemoveQuotes(char *string);
/* Removes leading and trailing blanks. */
QEL_EXPORT void QEL_CALL Trim(char *string);
/* Removes leading and trailing bytes that are blanks or from 128 to 255. */
QEL_EXPORT void QEL_CALL TrimAscii(char *string);
/* Removes leading blanks. */
QEL_EXPORT void QEL_CALL TrimL(char *string);
/* First occurrence of byte in string (the terminator excluded), or null. */
QEL_EXPORT char *QEL_CALL findchar(const char *string, char byte);

/* Writes value in decimal; returns a pointer to the terminating zero. */
QEL_EXPORT char *QEL_CALL u32toa(char *destination, uint32_t value);
/* The same, or null (nothing written) when it does not fit. */
QEL_EXPORT char *QEL_CALL u32toaN(char *destination, uint32_t destinationSize, uint32_t value);
/* Optional leading blanks, optional sign, decimal digits (wrapping). */
QEL_EXPORT uint32_t QEL_CALL atou32(const char *text);
/* Writes value in decimal with ',' between groups of three digits. */
QEL_EXPORT void QEL_CALL CommaNum(char *destination, uint32_t value);
/* The same; 1 when written, 0 (nothing written) when it does not fit. */
QEL_EXPORT int32_t QEL_CALL CommaNumN(char *destination, uint32_t destinationSize, uint32_t value);

/* ---- Paths ---- */

/* Pointer to the '.' that starts the extension of the last path component,
 * or null (a '/', '\' or ':' met first while scanning backwards). */
QEL_EXPORT char *QEL_CALL HasExtension(const char *name);

/* Trims; a non-empty path that ends in none of '/', '\', ':' gets a '/'. */
QEL_EXPORT void QEL_CALL AddBackslash(char *path);
QEL_EXPORT int32_t QEL_CALL AddBackslashN(char *path, uint32_t pathSize);

/* Replaces the name by its full path: relative names are taken from the
 * current directory, "." and ".." and repeated separators are resolved
 * without following links. An empty name stays empty. */
QEL_EXPORT void QEL_CALL ExpandFileName(char *name);
QEL_EXPORT int32_t QEL_CALL ExpandFileNameN(char *name, uint32_t nameSize);

/* 1 when path names a directory, else 0. The path is left as a full path
 * without a trailing separator ("/" for the root). With stay nonzero and a
 * directory, the process's current directory becomes that directory;
 * otherwise the current directory is unchanged. */
QEL_EXPORT int32_t QEL_CALL IsDirectory(char *path, int32_t stay);
/* The same; a path whose full form does not fit is not changed, and the
 * answer is still given. */
QEL_EXPORT int32_t QEL_CALL IsDirectoryN(char *path, uint32_t pathSize, int32_t stay);

/* Rebuilds path from the chosen pieces of its full form: drive (always empty
 * here), directory with its trailing separator, file name, extension with
 * its '.'. For a directory only the drive and directory pieces count, the
 * directory being the path itself. */
QEL_EXPORT void QEL_CALL GetFilePieces(char *path, int32_t drive, int32_t directory, int32_t name,
                                       int32_t extension);
/* The same; 1 when done, 0 (path unchanged) when the result does not fit. */
QEL_EXPORT int32_t QEL_CALL GetFilePiecesN(char *path, uint32_t pathSize, int32_t drive,
                                           int32_t directory, int32_t name, int32_t extension);

/* Replaces the name by its full path and returns its first byte in upper
 * case: '/' on this platform (0 for an empty name). */
QEL_EXPORT char QEL_CALL GetDrive(char *name);
QEL_EXPORT char QEL_CALL GetDriveN(char *name, uint32_t nameSize);

/* destination = directory followed by an 8.3 name: letter i is 'A' plus bits
 * 4i..4i+3 of value, the prefix (at most 12 characters) laid over the first
 * letters, '.' at position 8. Example: "C:\TMP\", "TV", 4660 gives
 * "C:\TMP\TVCBAAAA.AAA". */
QEL_EXPORT void QEL_CALL GetTempName(char *destination, const char *directory, const char *prefix,
                                     uint32_t value);
/* The same; 1 when written, 0 (destination empty) when it does not fit. */
QEL_EXPORT int32_t QEL_CALL GetTempNameN(char *destination, uint32_t destinationSize,
                                         const char *directory, const char *prefix, uint32_t value);

/* 1 when the two names are different files; 0 when they name the same file
 * (equal full paths ignoring the case of A-Z, or the same file reached
 * through a link), after showing "Output filename must be different than the
 * input filename." through the status window. Names of any length. */
QEL_EXPORT int32_t QEL_CALL CheckForDup(const char *input, const char *output);

#ifdef __cplusplus
}
#endif

#endif
