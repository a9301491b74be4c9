/*
 * Wraps the POSIX calls beneath the file layer and holds process-wide test faults that shorten or
 * fail them. Each read and write first asks a byte budget how much it may move; writes also count
 * themselves against one chosen failing call, and open, create, commit, erase, rename and replace
 * count calls against a failure threshold. The testing functions only store into atomics these
 * checks load, so a fault acts from the next call on.
 */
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

using testing::Operation;

// A byte budget: the bytes transfers may still move; negative = no limit.
uint32_t allowedByBudget(std::atomic<int64_t> &budget, uint32_t count) {
    // compare_exchange_weak reloads left on failure, so the loop retries until it takes its grant
    // or sees no limit. Example: budget 10, count 4 grants 4 and leaves 6; budget 2 grants 2 and
    // leaves 0.
    int64_t left = budget.load();
    while (left >= 0) {
        const int64_t granted = std::min<int64_t>(left, count);
        if (budget.compare_exchange_weak(left, left - granted))
            return static_cast<uint32_t>(granted);
    }
    return count;
}

std::atomic<int64_t> writeBudget{-1};
std::atomic<int64_t> readBudget{-1};
std::atomic<uint32_t> largestBuffer{0};  // 0: no cap

// The write call that fails (negative: none), what it keeps, and whether the
// disk stays full behind it.
std::atomic<uint64_t> writeCallCount{0};
// An absolute number compared with writeCallCount.
std::atomic<int64_t> failingWriteCall{-1};
std::atomic<uint32_t> failingWriteKeeps{0};
std::atomic<bool> diskStaysFull{true};

// Relies on Rename being the last enumerator; the five initializers below match that.
constexpr int kOperations = static_cast<int>(Operation::Rename) + 1;
std::atomic<uint64_t> operationCalls[kOperations];
std::atomic<int64_t> operationFailsFrom[kOperations] = {-1, -1, -1, -1, -1};

// Counts a call of the operation; true when a test made it fail.
bool injectedFailure(Operation operation) {
    const int i = static_cast<int>(operation);
    const int64_t from = operationFailsFrom[i].load();
    // Every call is counted, fault set or not, so failOperation's relative number holds whatever
    // came before.
    const uint64_t call = operationCalls[i].fetch_add(1);
    return from >= 0 && call >= static_cast<uint64_t>(from);
}

// How much of a write of count bytes the test faults let through.
uint32_t allowedWrite(uint32_t count) {
    const uint64_t call = writeCallCount.fetch_add(1);
    uint32_t allowed = allowedByBudget(writeBudget, count);
    const int64_t failing = failingWriteCall.load();
    // The chosen call keeps at most failingWriteKeeps; a full disk also zeroes the budget so every
    // later write moves nothing.
    if (failing >= 0 && call == static_cast<uint64_t>(failing)) {
        allowed = std::min(allowed, failingWriteKeeps.load());
        if (diskStaysFull.load()) writeBudget.store(0);
    }
    return allowed;
}

}  // namespace

namespace testing {
void failWritesAfter(uint64_t bytes) {
    // Clamped so the budget stays non-negative, since negative means no limit.
    writeBudget.store(static_cast<int64_t>(std::min<uint64_t>(bytes, INT64_MAX)));
}
uint64_t writeCalls() {
    return writeCallCount.load();
}
void failWriteCall(uint64_t call, uint32_t keepBytes, bool staysFull) {
    failingWriteKeeps.store(keepBytes);
    diskStaysFull.store(staysFull);
    // Stored as an absolute number so that call 0 is the next write.
    failingWriteCall.store(static_cast<int64_t>(writeCallCount.load() + call));
}
void clearWriteFaults() {
    writeBudget.store(-1);
    failingWriteCall.store(-1);
    writeCallCount.store(0);
}
void failReadsAfter(uint64_t bytes) {
    readBudget.store(static_cast<int64_t>(std::min<uint64_t>(bytes, INT64_MAX)));
}
void failOperation(Operation operation, uint64_t call) {
    const int i = static_cast<int>(operation);
    operationFailsFrom[i].store(static_cast<int64_t>(operationCalls[i].load() + call));
}
void capBuffers(uint32_t bytes) {
    largestBuffer.store(bytes);
}
void clearFaults() {
    clearWriteFaults();
    largestBuffer.store(0);
    readBudget.store(-1);
    for (int i = 0; i < kOperations; i++) {
        operationFailsFrom[i].store(-1);
        operationCalls[i].store(0);
    }
}
}  // namespace testing

namespace os {

int openExisting(const char *name, bool forWriting) {
    if (injectedFailure(Operation::Open)) return -1;
    // A directory can be opened read-only, so fstat turns those away.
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
    if (injectedFailure(Operation::Create)) return -1;
    // No O_TRUNC: the file is emptied only once the non-blocking exclusive lock is held, so a
    // second creator fails without emptying the first one's file. The umask narrows 0666.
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
    const uint32_t allowed = allowedByBudget(readBudget, count);
    auto *p = static_cast<char *>(dest);
    uint32_t done = 0;
    // Loops over partial reads and EINTR; end of file or an error stops it with what was read.
    while (done < allowed) {
        const ssize_t got = ::read(fd, p + done, allowed - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<uint32_t>(got);
    }
    return done;
}

uint32_t write(int fd, const void *src, uint32_t count) {
    const uint32_t allowed = allowedWrite(count);
    auto *p = static_cast<const char *>(src);
    uint32_t done = 0;
    // An error stops the loop with the bytes written so far, which the caller counts as a short
    // write.
    while (done < allowed) {
        const ssize_t put = ::write(fd, p + done, allowed - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += static_cast<uint32_t>(put);
    }
    return done;
}

bool seek(int fd, uint32_t position) {
    // True only when the offset landed exactly on position.
    return ::lseek(fd, static_cast<off_t>(position), SEEK_SET) == static_cast<off_t>(position);
}

int64_t size(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return -1;
    return st.st_size;
}

bool commit(int fd) {
    if (injectedFailure(Operation::Commit)) return false;
    // fdatasync flushes the data and the metadata needed to read it back, such as the size.
    return ::fdatasync(fd) == 0;
}

bool lastWriteTime(int fd, timespec &time) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    time = st.st_mtim;
    return true;
}

uint32_t bufferSizeFor(uint32_t requested) {
    const uint32_t cap = largestBuffer.load();
    return cap > 0 ? std::min(requested, cap) : requested;
}

bool setTimes(int fd, const timespec &time) {
    const timespec times[2] = {time, time};  // last access, last write
    return ::futimens(fd, times) == 0;
}

Outcome erase(const char *name) {
    // An injected failure reports Failed, never NotFound.
    if (injectedFailure(Operation::Erase)) return Outcome::Failed;
    if (::unlink(name) == 0) return Outcome::Done;
    return errno == ENOENT ? Outcome::NotFound : Outcome::Failed;
}

Outcome rename(const char *existingName, const char *newName) {
    if (injectedFailure(Operation::Rename)) return Outcome::Failed;
    // RENAME_NOREPLACE makes an existing newName an EEXIST failure, so this never replaces.
    if (::renameat2(AT_FDCWD, existingName, AT_FDCWD, newName, RENAME_NOREPLACE) == 0)
        return Outcome::Done;
    int error = errno;
    // EINVAL or ENOSYS: fall back to an lstat check, which also sees a dangling link, and then a
    // plain rename.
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
    // ENOENT can also come from a missing folder of newName; only a missing existingName gives
    // NotFound.
    if (error == ENOENT) {
        struct stat st {};
        if (::lstat(existingName, &st) != 0) return Outcome::NotFound;
    }
    return Outcome::Failed;
}

Outcome replace(const char *existingName, const char *newName) {
    // Shares the Rename fault counter with os::rename.
    if (injectedFailure(Operation::Rename)) return Outcome::Failed;
    // rename(2) replaces an existing file under newName atomically.
    if (::rename(existingName, newName) == 0) return Outcome::Done;
    const int error = errno;
    struct stat st {};
    if (error == ENOENT && ::lstat(existingName, &st) != 0) return Outcome::NotFound;
    // These errors count as Occupied only while something is found under newName; every other
    // failure is Failed.
    const bool refused = error == EISDIR || error == ENOTEMPTY || error == EEXIST ||
                         error == EBUSY || error == EACCES || error == EPERM;
    return refused && ::lstat(newName, &st) == 0 ? Outcome::Occupied : Outcome::Failed;
}

}  // namespace os
}  // namespace qel::file
