// Helpers of the fuzz targets: one scratch file per run, rewritten in place
// for every input, and a check that aborts with the condition it broke.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "require.h"

namespace qel::fuzz {

// A file under $TMPDIR (or /tmp), removed when the run ends.
class ScratchFile {
public:
    explicit ScratchFile(const char *stem = "fuzz") {
        const char *dir = std::getenv("TMPDIR");
        path_ = std::string(dir && *dir ? dir : "/tmp") + "/" + stem + "-XXXXXX";
        fd_ = mkstemp(path_.data());
        REQUIRE(fd_ >= 0);
    }
    ~ScratchFile() {
        close(fd_);
        unlink(path_.c_str());
    }
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    const std::string &path() const { return path_; }

    // Never cut to 0 bytes first: ext4 flushes a file cut to nothing when it
    // is next closed, which would make every run wait for the disk.
    void write(const uint8_t *data, size_t size) {
        REQUIRE(pwrite(fd_, data, size, 0) == static_cast<ssize_t>(size));
        REQUIRE(ftruncate(fd_, static_cast<off_t>(size)) == 0);
    }

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace qel::fuzz
