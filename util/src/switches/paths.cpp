// Path helpers: extensions, separators, full paths, directories and pieces.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "qelutil_switches.h"
#include "switches/full_path.h"
#include "switches/text_bytes.h"

using namespace qel::util;

namespace {

// What an unbounded path function may write: the documented short path, or
// the bytes the caller's path already occupies when that is more.
size_t assumedCapacity(const char *path) {
    return std::max<size_t>(QEL_SHORT_PATH, std::strlen(path) + 1);
}

bool writeBack(char *buffer, size_t capacity, const std::string &text) {
    // Unlike copyBounded, a text that doesn't fit leaves the buffer unchanged.
    if (text.size() >= capacity) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

std::string trimmed(const char *path) {
    std::string text(path);
    Trim(text.data());
    // Trim shortens the C string in place, so the size is cut back to its terminator.
    text.resize(std::strlen(text.c_str()));
    return text;
}

bool isSearchableDirectory(const std::string &path) {
    struct stat info;
    // stat follows links; the directory must also grant search permission to count.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// The normalised form IsDirectory leaves in the path: the full path of the
// trimmed text (the current directory for none), without trailing separator.
std::string directoryForm(const char *path) {
    const std::string text = trimmed(path);
    return withoutTrailingSeparator(text.empty() ? currentDirectory() : fullPath(text));
}

int32_t isDirectory(char *path, size_t capacity, int32_t stay) {
    if (!path) return 0;
    const std::string normal = directoryForm(path);
    // The normal form is written back even when the path is no directory, and the path stays
    // unchanged when the form doesn't fit capacity; for " /tmp/x/ " the caller then sees "/tmp/x".
    writeBack(path, capacity, normal);
    if (normal.empty() || !isSearchableDirectory(normal)) return 0;
    // With stay set, a failing chdir makes the result 0.
    if (stay && chdir(normal.c_str()) != 0) return 0;
    return 1;
}

int32_t addSeparator(char *path, size_t capacity) {
    if (!path) return 0;
    Trim(path);
    const size_t length = std::strlen(path);
    // An empty path, or one already ending in '/', '\' or ':', is left as is and counts as
    // success.
    if (length == 0 || isPathSeparator(static_cast<unsigned char>(path[length - 1]))) return 1;
    // The separator and terminator need length + 2 bytes: "abc" with capacity 4 fails.
    if (length + 2 > capacity) return 0;
    path[length] = '/';
    path[length + 1] = '\0';
    return 1;
}

int32_t expand(char *name, size_t capacity) {
    if (!name) return 0;
    // A full path that doesn't fit leaves name as given and gives 0.
    return writeBack(name, capacity, fullPath(name)) ? 1 : 0;
}

int32_t filePieces(char *path, size_t capacity, bool drive, bool directory, bool name,
                   bool extension) {
    (void)drive;  // no drive letters here: the drive piece is always empty
    if (!path) return 0;
    const std::string text = trimmed(path);
    if (text.empty()) return writeBack(path, capacity, text) ? 1 : 0;
    std::string full = fullPath(text);
    const bool isDir = isSearchableDirectory(withoutTrailingSeparator(full));
    if (isDir) full = withoutTrailingSeparator(full) + (full.size() > 1 ? "/*.*" : "*.*");

    size_t nameStart = full.size();
    while (nameStart > 0 && !isPathSeparator(static_cast<unsigned char>(full[nameStart - 1])))
        --nameStart;
    // The extension starts at the last '.' after the last separator and keeps the dot:
    // "/a/b.tar.gz" gives name "b.tar" and extension ".gz".
    const char *dot = HasExtension(full.c_str());
    const size_t extStart = dot ? size_t(dot - full.c_str()) : full.size();

    std::string result;
    if (directory) result += full.substr(0, nameStart);
    if (name && !isDir) result += full.substr(nameStart, extStart - nameStart);
    if (extension && !isDir) result += full.substr(extStart);
    return writeBack(path, capacity, result) ? 1 : 0;
}

char driveOf(char *name, size_t capacity) {
    if (!name) return 0;
    const std::string full = fullPath(name);
    writeBack(name, capacity, full);
    // A non-empty full path starts with '/', so the result is '/' or, for an empty name, '\0'.
    return full.empty() ? '\0' : char(upperAscii(static_cast<unsigned char>(full[0])));
}

bool tempName(char *destination, size_t size, const char *directory, const char *prefix,
              uint32_t value) {
    if (!destination) return false;
    char letters[13];
    // Letters 0-7 are 'A' plus the nibbles of value, lowest first, and 9-11 are 'A'; value 0x12
    // gives "CBAAAAAA.AAA".
    for (int i = 0; i < 12; ++i) letters[i] = char('A' + (i < 8 ? (value >> (4 * i)) & 15 : 0));
    const size_t prefixLength = prefix ? strnlen(prefix, 12) : 0;
    // Up to 12 prefix bytes overwrite the start, but position 8 is still set to '.' after them, so
    // "TMP" gives "TMPAAAAA.AAA" for value 0.
    if (prefixLength > 0) std::memcpy(letters, prefix, prefixLength);
    letters[8] = '.';
    letters[12] = '\0';
    // The directory is put before the name exactly as given, with no separator added.
    std::string result = directory ? directory : "";
    result += letters;
    if (writeBack(destination, size, result)) return true;
    // A result that doesn't fit leaves an empty destination when size allows.
    if (size > 0) destination[0] = '\0';
    return false;
}

}  // namespace

extern "C" {

QEL_EXPORT char *QEL_CALL HasExtension(const char *name) {
    if (!name) return nullptr;
    // Scans backwards so the last dot wins, stopping at the first separator: "a.b/c" has none, and
    // ".profile" points at its first byte.
    for (const char *p = name + std::strlen(name); p > name;) {
        --p;
        if (*p == '.') return const_cast<char *>(p);
        if (isPathSeparator(static_cast<unsigned char>(*p))) return nullptr;
    }
    return nullptr;
}

QEL_EXPORT void QEL_CALL AddBackslash(char *path) {
    if (path) addSeparator(path, assumedCapacity(path));
}

QEL_EXPORT int32_t QEL_CALL AddBackslashN(char *path, uint32_t pathSize) {
    return addSeparator(path, pathSize);
}

QEL_EXPORT void QEL_CALL ExpandFileName(char *name) {
    if (name) expand(name, assumedCapacity(name));
}

QEL_EXPORT int32_t QEL_CALL ExpandFileNameN(char *name, uint32_t nameSize) {
    return expand(name, nameSize);
}

QEL_EXPORT int32_t QEL_CALL IsDirectory(char *path, int32_t stay) {
    // Null gives 0 without a capacity being worked out, since assumedCapacity reads the string.
    return path ? isDirectory(path, assumedCapacity(path), stay) : 0;
}

QEL_EXPORT int32_t QEL_CALL IsDirectoryN(char *path, uint32_t pathSize, int32_t stay) {
    return isDirectory(path, pathSize, stay);
}

QEL_EXPORT void QEL_CALL GetFilePieces(char *path, int32_t drive, int32_t directory, int32_t name,
                                       int32_t extension) {
    if (path) filePieces(path, assumedCapacity(path), drive, directory, name, extension);
}

QEL_EXPORT int32_t QEL_CALL GetFilePiecesN(char *path, uint32_t pathSize, int32_t drive,
                                           int32_t directory, int32_t name, int32_t extension) {
    return filePieces(path, pathSize, drive, directory, name, extension);
}

QEL_EXPORT char QEL_CALL GetDrive(char *name) {
    return name ? driveOf(name, assumedCapacity(name)) : 0;
}

QEL_EXPORT char QEL_CALL GetDriveN(char *name, uint32_t nameSize) {
    return driveOf(name, nameSize);
}

QEL_EXPORT void QEL_CALL GetTempName(char *destination, const char *directory, const char *prefix,
                                     uint32_t value) {
    // The unbounded form is bounded by QEL_SHORT_PATH, the size the destination is assumed to
    // have.
    tempName(destination, QEL_SHORT_PATH, directory, prefix, value);
}

QEL_EXPORT int32_t QEL_CALL GetTempNameN(char *destination, uint32_t destinationSize,
                                         const char *directory, const char *prefix,
                                         uint32_t value) {
    return tempName(destination, destinationSize, directory, prefix, value) ? 1 : 0;
}

}  // extern "C"
