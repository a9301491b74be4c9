/*
 * Reads a file ahead of where its consumer has got to, 64 KiB at a time, into one scratch buffer
 * whose contents are not kept; what counts is how far the file has been read. A thread started by
 * open reads up to reached_ plus readAhead_ and sleeps on wake_. Without that thread, each pump
 * call reads one piece. readUpTo reads up to an offset on the caller's thread, and open calls
 * close first, so a second open ends the previous thread.
 */
#include "file_prefetch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace qel::player {
namespace {
constexpr size_t kPiece = 64 * 1024;
}

FilePrefetch::~FilePrefetch() {
    close();
}

bool FilePrefetch::open(const std::string &name, uint64_t readAhead, bool threaded) {
    close();
    // O_NONBLOCK keeps the open from waiting on a FIFO or device, which the S_ISREG check then
    // turns away.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0) return false;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    std::lock_guard guard(lock_);
    fd_ = fd;
    size_ = uint64_t(info.st_size);
    readAhead_ = readAhead;
    position_ = reached_ = 0;
    quit_ = false;
    scratch_.resize(kPiece);
    if (threaded) thread_ = std::thread([this] { run(); });
    return true;
}

// Reads one piece towards target with the lock released; false when there
// is nothing to read.
bool FilePrefetch::readPiece(std::unique_lock<std::mutex> &guard, uint64_t target) {
    target = std::min(target, size_);
    if (fd_ < 0 || position_ >= target) return false;
    const uint64_t at = position_;
    const size_t count = size_t(std::min<uint64_t>(kPiece, target - at));
    // Unlocked during pread, so reached and bytesRead are not held up while the disk is read.
    guard.unlock();
    const ssize_t got = ::pread(fd_, scratch_.data(), count, off_t(at));
    guard.lock();
    if (got <= 0) {  // the file shrank or can't be read: stop reading ahead
        size_ = position_;
        return false;
    }
    // max, because another caller may have moved position_ further while the lock was released.
    position_ = std::max(position_, at + uint64_t(got));
    return true;
}

void FilePrefetch::readUpTo(uint64_t offset) {
    std::unique_lock guard(lock_);
    while (!quit_ && readPiece(guard, offset)) {
    }
    wake_.notify_all();
}

void FilePrefetch::reached(uint64_t offset) {
    std::lock_guard guard(lock_);
    reached_ = std::max(reached_, offset);
    wake_.notify_all();
}

void FilePrefetch::pump() {
    std::unique_lock guard(lock_);
    if (!thread_.joinable()) readPiece(guard, reached_ + readAhead_);
}

uint64_t FilePrefetch::bytesRead() {
    std::lock_guard guard(lock_);
    return position_;
}

void FilePrefetch::run() {
    std::unique_lock guard(lock_);
    while (!quit_) {
        if (!readPiece(guard, reached_ + readAhead_)) wake_.wait(guard);
    }
}

void FilePrefetch::close() {
    {
        std::lock_guard guard(lock_);
        quit_ = true;
        wake_.notify_all();
    }
    // Joined outside the lock, which the thread needs in order to see quit_; the descriptor is
    // closed only after the join, so no pread is still using it.
    if (thread_.joinable()) thread_.join();
    std::lock_guard guard(lock_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace qel::player
