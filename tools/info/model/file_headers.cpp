/*
 * Reads the fixed headers of Tavi and Zarvel files straight from disk with pread, and turns a
 * scaling mode into text. Each reader opens the path itself, decodes little-endian words and
 * closes the descriptor once it has opened it. The two header readers refuse anything that fstat
 * does not report as a regular file.
 */
#include "file_headers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace qel::info {
namespace {

uint32_t wordAt(const unsigned char *b) {
    // Little-endian, whatever the host's byte order.
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

bool readAt(int fd, uint64_t offset, void *buffer, size_t count) {
    auto *out = static_cast<unsigned char *>(buffer);
    size_t done = 0;
    while (done < count) {
        // Loops over short reads; end of file (0) or an error fails the whole read.
        const ssize_t got = ::pread(fd, out + done, count - done, off_t(offset + done));
        if (got <= 0) return false;
        done += size_t(got);
    }
    return true;
}

}  // namespace

bool ReadTaviHeader(const std::string &path, TaviHeader &h) {
    // O_NONBLOCK keeps the open from waiting on a FIFO or device; fstat then rejects anything that
    // is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    unsigned char b[44];
    const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && readAt(fd, 0, b, 44);
    if (ok) {
        std::memcpy(h.magic, b, 4);
        h.magic[4] = '\0';
        h.fileSize = uint64_t(info.st_size);
        uint32_t *fields[] = {&h.sizeMinus8, &h.framesPresent, &h.largestFrame, &h.framesDeclared,
                              &h.width,      &h.height,        &h.rateNum,      &h.rateDen,
                              &h.videoFlags, &h.trackCount};
        // Ten words follow the 4-byte magic, filling the 44-byte header.
        for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = wordAt(b + 4 + 4 * i);
        // The tables: only as far as the file holds them.
        const uint64_t tableBytes = 12 * uint64_t(h.trackCount);
        // A file cut short keeps its header fields but gets no tracks, and tablesComplete is
        // false.
        h.tablesComplete = 44 + tableBytes <= h.fileSize;
        if (h.tablesComplete && h.trackCount != 0) {
            std::vector<unsigned char> tables(static_cast<size_t>(tableBytes));
            h.tablesComplete = readAt(fd, 44, tables.data(), tables.size());
            const size_t n = h.trackCount;
            for (size_t t = 0; h.tablesComplete && t < n; ++t)
                h.tracks.push_back({wordAt(&tables[4 * t]), wordAt(&tables[4 * (n + t)]),
                                    wordAt(&tables[4 * (2 * n + t)])});
        }
    }
    ::close(fd);
    // True when the header was read, even when its tables were not.
    return ok;
}

bool ReadMagic(const std::string &path, char (&magic)[5]) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = readAt(fd, 0, magic, 4);
    // The string is terminated even when the read fails.
    magic[4] = '\0';
    ::close(fd);
    return ok;
}

bool ReadZarvelHeader(const std::string &path, ZarvelHeader &h) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    unsigned char b[20];
    const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && readAt(fd, 0, b, 20);
    if (ok) {
        std::memcpy(h.magic, b, 4);
        h.magic[4] = '\0';
        // The frame count and the rate field are the words at 12 and 16, read as signed.
        h.frameCount = int32_t(wordAt(b + 12));
        h.rateField = int32_t(wordAt(b + 16));
    }
    ::close(fd);
    return ok;
}

std::string ScaleModeText(uint32_t mode) {
    static const char *const names[] = {
        "none",         "height halved",           "height halved",
        "width halved", "width and height halved", "width and height halved"};
    // Mode 3 gives "3 (width halved)", and 9 gives "9 (unknown)".
    return std::to_string(mode) + " (" + (mode < std::size(names) ? names[mode] : "unknown") + ")";
}

}  // namespace qel::info
