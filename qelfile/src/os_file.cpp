#include "os_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>

#include "qelfile_testing.h"

namespace qel::file {

namespace {
// Bytes that writes may still transfer; negative = no limit.
std::atomic<int64_t> writeBudget{-1};

// How much of a write of count bytes the test budget lets through.
uint32_t allowedByBudget(uint32_t count) {
    int64_t budget = writeBudget.load();
    while (budget >= 0) {
        const int64_t granted = std::min<int64_t>(budget, count);
        if (writeBudget.compare_exchange_weak(budget, budget - granted))
            return static_cast<uint32_t>(granted);
    }
    return count;
}
}  // namespace

namespace testing {
void failWritesAfter(uint64_t bytes) {
    writeBudget.store(static_cast<int64_t>(std::min<uint64_t>(bytes, INT64_MAX)));
}
void clearWriteFaults() {
    writeBudget.store(-1);
}
}  // namespace testing

namespace os {

int openExisting(const char *name, bool forWriting) {
    const int fd = ::open(name, (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int createEmpty(const char *name) {
    const int fd = ::open(name, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void close(int fd) {
    ::close(fd);
}

uint32_t read(int fd, void *dest, uint32_t count) {
    auto *p = static_cast<char *>(dest);
    uint32_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd, p + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<uint32_t>(got);
    }
    return done;
}

uint32_t write(int fd, const void *src, uint32_t count) {
    const uint32_t allowed = allowedByBudget(count);
    auto *p = static_cast<const char *>(src);
    uint32_t done = 0;
    while (done < allowed) {
        const ssize_t put = ::write(fd, p + done, allowed - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += static_cast<uint32_t>(put);
    }
    return done;
}

bool seek(int fd, uint32_t position) {
    return ::lseek(fd, static_cast<off_t>(position), SEEK_SET) == static_cast<off_t>(position);
}

int64_t size(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return -1;
    return st.st_size;
}

bool commit(int fd) {
    return ::fdatasync(fd) == 0;
}

bool lastWriteTime(int fd, timespec &time) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    time = st.st_mtim;
    return true;
}

bool setTimes(int fd, const timespec &time) {
    const timespec times[2] = {time, time};  // last access, last write
    return ::futimens(fd, times) == 0;
}

Outcome erase(const char *name) {
    if (::unlink(name) == 0) return Outcome::Done;
    return errno == ENOENT ? Outcome::NotFound : Outcome::Failed;
}

Outcome rename(const char *existingName, const char *newName) {
    if (::renameat2(AT_FDCWD, existingName, AT_FDCWD, newName, RENAME_NOREPLACE) == 0)
        return Outcome::Done;
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // The file system cannot refuse to replace by itself.
        struct stat st {};
        if (::lstat(newName, &st) == 0) {
            error = EEXIST;
        } else if (::rename(existingName, newName) == 0) {
            return Outcome::Done;
        } else {
            error = errno;
        }
    }
    if (error == ENOENT) {
        struct stat st {};
        if (::lstat(existingName, &st) != 0) return Outcome::NotFound;
    }
    return Outcome::Failed;
}

}  // namespace os
}  // namespace qel::file
