// Deliveries between processes: each process with receiving windows listens
// on an abstract local socket named after its user and process id; a sender
// connects, writes one request and waits for a one-byte answer.
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "window_transport.h"

namespace qel::platform::transport {

namespace {

constexpr uint32_t kMagic = 0x574C4551;                // "QELW"
constexpr uint32_t kLargestBlock = 64u * 1024 * 1024;  // refuse anything larger
constexpr int kListenerTimeoutSeconds = 5;             // a stalled sender can't block us longer
constexpr int kSenderTimeoutSeconds = 30;              // how long a receiver may take

// The fixed wire header is sent as raw bytes in host layout, which works because both ends share
// one machine. count data bytes follow it, and reserved is written as 0.
struct Header {
    uint32_t magic;
    uint32_t kind;
    uint32_t slot;
    uint32_t value;
    uint64_t sender;
    uint32_t count;
    uint32_t reserved;
};
static_assert(sizeof(Header) == 32);

// Builds an abstract address: a leading zero byte, then the name with no terminator. The exact
// length is returned because abstract names are matched on it. The user id in the name keeps
// different users' processes apart.
socklen_t addressOf(pid_t pid, sockaddr_un &address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string name = "qel-windows-" + std::to_string(getuid()) + "-" + std::to_string(pid);
    std::memcpy(address.sun_path + 1, name.data(), name.size());  // sun_path[0] = 0: abstract
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

// With these timeouts, recv and send fail instead of blocking forever, and readAll and writeAll
// then return false.
void setTimeouts(int fd, int seconds) {
    const timeval limit{seconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// Partial reads are continued and EINTR retried. A closed peer (0 bytes) or a timeout ends with
// false.
bool readAll(int fd, void *data, size_t size) {
    auto *p = static_cast<char *>(data);
    while (size > 0) {
        const ssize_t got = recv(fd, p, size, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        size -= size_t(got);
    }
    return true;
}

bool writeAll(int fd, const void *data, size_t size) {
    const auto *p = static_cast<const char *>(data);
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE.
        const ssize_t put = send(fd, p, size, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        p += put;
        size -= size_t(put);
    }
    return true;
}

// Accepts only peers whose kernel-reported credentials carry this process's user id.
bool fromSameUser(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid();
}

// Reads one request from a connection, delivers it and answers.
void serve(int fd) {
    setTimeouts(fd, kListenerTimeoutSeconds);
    Header header;
    // A rejected request gets no answer, so the sender's one-byte read fails and it reports false.
    if (!fromSameUser(fd) || !readAll(fd, &header, sizeof header) || header.magic != kMagic ||
        header.kind > uint32_t(Delivery::Message) || header.count > kLargestBlock)
        return;
    // count has been bounded, so this buffer is at most 64 MiB. A count of 0 reads nothing and
    // succeeds.
    std::vector<char> data(header.count);
    if (!readAll(fd, data.data(), data.size())) return;
    const Request request{Delivery(header.kind), header.slot, WindowHandle(header.sender),
                          header.value,          data.data(), header.count};
    const char answer = deliverHere(request) ? 1 : 0;
    writeAll(fd, &answer, 1);
}

class Listener {
public:
    ~Listener() { stop(); }

    void ensureRunning() {
        std::lock_guard guard(lock_);
        if (owner_ == getpid()) return;
        // Nothing yet, or state inherited across fork (whose thread didn't
        // come along): start afresh for this process.
        owner_ = getpid();
        (void)thread_.release();  // after fork: that thread doesn't exist here
        socket_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address;
        const socklen_t length = addressOf(owner_, address);
        // On failure socket_ stays -1 while owner_ is already set, so later calls in this process
        // do not retry.
        if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            listen(socket_, 16) != 0) {
            if (socket_ >= 0) close(socket_);
            socket_ = -1;
            return;
        }
        wake_ = eventfd(0, EFD_CLOEXEC);
        // The thread gets copies of the two descriptors, not this, so it reads no Listener state.
        thread_ = std::make_unique<std::thread>([fd = socket_, wake = wake_] { run(fd, wake); });
    }

private:
    // Connections are served one at a time. Each read or write of a slow sender can hold the loop
    // for up to kListenerTimeoutSeconds.
    static void run(int fd, int wake) {
        for (;;) {
            pollfd watched[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
            if (poll(watched, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            // The wake descriptor is checked before accepting, so a stop request wins over pending
            // connections.
            if (watched[1].revents) return;
            const int connection = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            serve(connection);
            close(connection);
        }
    }

    void stop() {
        // Only the process that started the thread stops it. A forked child's inherited copy is
        // left untouched.
        if (owner_ != getpid() || !thread_) return;
        const uint64_t one = 1;
        // If the wake-up write fails, poll would never return, so the thread is detached rather
        // than joined.
        if (write(wake_, &one, sizeof one) == sizeof one)
            thread_->join();
        else
            thread_->detach();
        close(wake_);
        close(socket_);
    }

    std::mutex lock_;
    pid_t owner_ = 0;
    int socket_ = -1;
    int wake_ = -1;
    std::unique_ptr<std::thread> thread_;
};

Listener &listener() {
    static Listener instance;
    return instance;
}

}  // namespace

void listenForOtherProcesses() {
    listener().ensureRunning();
}

// Refuses a non-positive pid, or data over the receiver's own limit, without connecting. The
// result is true only when the receiver answers 1, meaning deliverHere succeeded. No listener, a
// refused connection, a timeout or a dropped request all give false.
bool sendToProcess(pid_t pid, const Request &request) {
    if (pid <= 0 || request.count > kLargestBlock) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    setTimeouts(fd, kSenderTimeoutSeconds);
    sockaddr_un address;
    const socklen_t length = addressOf(pid, address);
    const Header header{
        kMagic, uint32_t(request.kind), request.slot, request.value, request.sender, request.count,
        0};
    char answer = 0;
    const bool answered = connect(fd, reinterpret_cast<sockaddr *>(&address), length) == 0 &&
                          writeAll(fd, &header, sizeof header) &&
                          writeAll(fd, request.data, request.count) && readAll(fd, &answer, 1);
    close(fd);
    return answered && answer == 1;
}

}  // namespace qel::platform::transport
