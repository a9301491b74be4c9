// Reading still pictures from files: the file's bytes, then the format's probe
// or decoder.
#include "media/input/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "media/input/image_codecs.h"

namespace qel::media::input {

namespace {

// Picture files larger than this are refused.
constexpr uint64_t kMaxImageFileBytes = uint64_t{1} << 30;
// The probe reads this much first; a JPEG whose frame header lies further
// on is read whole.
constexpr uint64_t kProbeBytes = 4096;

// Closes the descriptor on every return from readStart. Copying is deleted so the same descriptor
// cannot be closed twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Up to limit bytes from the start of the file; fileBytes gets its size.
bool readStart(const std::string &name, std::vector<uint8_t> &bytes, uint64_t limit,
               uint64_t &fileBytes, std::string &error) {
    // If open fails, fstat is skipped by the ||, and errno still holds open's reason.
    FileDescriptor fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info;
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
        error = fileError(name, std::strerror(errno));
        return false;
    }
    // A folder would only fail later, at read, with a less clear reason.
    if (S_ISDIR(info.st_mode)) {
        error = fileError(name, "is a folder");
        return false;
    }
    fileBytes = uint64_t(info.st_size);
    // Reads the smaller of the file's size and the limit.
    const uint64_t wanted = fileBytes < limit ? fileBytes : limit;
    bytes.resize(size_t(wanted));
    size_t got = 0;
    // read may return fewer bytes than asked, so the loop continues until it has them all. EINTR
    // is retried, and 0 means the file has become shorter, so the result is cut to what actually
    // arrived.
    while (got < wanted) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, size_t(wanted - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = fileError(name, std::strerror(errno));
            return false;
        }
        if (n == 0) break;
        got += size_t(n);
    }
    bytes.resize(got);
    return true;
}

}  // namespace

std::string fileError(const std::string &name, const std::string &reason) {
    return "'" + name + "': " + reason;
}

bool readWholeFile(const std::string &name, std::vector<uint8_t> &bytes, uint64_t maxBytes,
                   std::string &error) {
    struct stat info;
    // A file known to be too large is refused before anything is read. A failing stat falls
    // through, so that readStart reports the reason.
    if (::stat(name.c_str(), &info) == 0 && uint64_t(info.st_size) > maxBytes) {
        error = fileError(
            name, "the file is too large (more than " + std::to_string(maxBytes) + " bytes)");
        return false;
    }
    uint64_t fileBytes = 0;
    // Asking for one byte more than maxBytes shows a file that grew after the stat: then more than
    // maxBytes bytes arrive.
    if (!readStart(name, bytes, maxBytes + 1, fileBytes, error)) return false;
    if (bytes.size() > maxBytes) {  // it grew meanwhile
        error = fileError(
            name, "the file is too large (more than " + std::to_string(maxBytes) + " bytes)");
        return false;
    }
    return true;
}

bool probeImageFile(const std::string &name, uint32_t &width, uint32_t &height, uint64_t &fileBytes,
                    std::string &error) {
    std::vector<uint8_t> bytes;
    // Reads at most kProbeBytes bytes; fileBytes still receives the full size from fstat.
    if (!readStart(name, bytes, kProbeBytes, fileBytes, error)) return false;
    const ImageFormat format = detectImageFormat(bytes.data(), bytes.size(), name);
    std::string reason;
    ProbeResult result = probeImage(format, bytes.data(), bytes.size(), width, height, reason);
    // The whole file is read only when the header may lie beyond the first bytes and the file
    // really holds more. readWholeFile's error already names the file.
    if (result == ProbeResult::NeedMore && bytes.size() < fileBytes) {
        if (!readWholeFile(name, bytes, kMaxImageFileBytes, error)) return false;
        result = probeImage(format, bytes.data(), bytes.size(), width, height, reason);
    }
    // NeedMore after the whole file has been read means the file is truncated inside the header.
    if (result == ProbeResult::NeedMore) reason = "the file ends inside the picture's header";
    if (result != ProbeResult::Ok) {
        error = fileError(name, reason);
        return false;
    }
    return true;
}

bool readImageFile(const std::string &name, Picture &picture, std::string &error) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(name, bytes, kMaxImageFileBytes, error)) return false;
    const ImageFormat format = detectImageFormat(bytes.data(), bytes.size(), name);
    std::string reason;
    if (!decodeImage(format, bytes.data(), bytes.size(), picture, reason)) {
        error = fileError(name, reason);
        return false;
    }
    return true;
}

}  // namespace qel::media::input
