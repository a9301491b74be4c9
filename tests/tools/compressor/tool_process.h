// Running the built Tavi program the way a user or the launcher does, and
// reading what it wrote back through the decoder.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "qelutil_tavidec.h"
#include "support/scratch_dir.h"

// The child gets the test's own environment through this, as the last argument of posix_spawn
// below.
extern char **environ;

namespace qel::test {

// Status stays -1 when the program could not be started or could not be waited for; out and err
// hold whatever the redirected files contain.
struct ToolResult {
    int status = -1;  // exit status, or 128 + signal
    std::string out, err;
};

// The process starts in the constructor and is collected by wait(). After wait() pid_ is -1, so
// signal() and the destructor do nothing. signal() must therefore come before wait().
class ToolProcess {
public:
    // Starts build/bin/Tavi with args, stdin from /dev/null, output to files in dir.
    ToolProcess(const ScratchDir &dir, const std::vector<std::string> &args)
        : outName_(dir.path("tool.out")), errName_(dir.path("tool.err")) {
        const std::string program = std::string(QEL_BINARY_DIR) + "/bin/Tavi";
        // argv[0] is the program path. The pointers point into program and args, which outlive the
        // posix_spawn call. The const_cast only satisfies posix_spawn's char * array type.
        std::vector<char *> argv{const_cast<char *>(program.c_str())};
        for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        // posix_spawn needs a null entry to end argv.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // With stdin on /dev/null, any read for a reply sees end of input at once.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        // O_TRUNC matters because several runs share one ScratchDir and the same tool.out and
        // tool.err names. Without it, a shorter output would keep the tail of an earlier run's.
        posix_spawn_file_actions_addopen(&actions, 1, outName_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errName_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // On failure pid_ stays -1, so wait() reports status -1 and the destructor kills nothing.
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // A process that was never waited for is killed and reaped, so a failed assertion leaves no
    // child running or left as a zombie.
    ~ToolProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would kill and wait for the same pid a second time.
    ToolProcess(const ToolProcess &) = delete;
    ToolProcess &operator=(const ToolProcess &) = delete;

    void signal(int number) {
        if (pid_ > 0) kill(pid_, number);
    }
    // Blocks until the child ends, then reads both files, which are complete by then. A normal
    // exit 1 gives status 1. Death by SIGINT (2) gives 128 + 2 = 130.
    ToolResult wait() {
        ToolResult result;
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_)
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // Cleared even when waitpid fails, so the destructor never signals a pid that is already
        // reaped or was never started.
        pid_ = -1;
        const std::vector<uint8_t> out = readBytes(outName_), err = readBytes(errName_);
        result.out.assign(out.begin(), out.end());
        result.err.assign(err.begin(), err.end());
        return result;
    }

private:
    pid_t pid_ = -1;
    std::string outName_, errName_;
};

// The temporary's destructor runs after wait() and finds pid_ at -1.
inline ToolResult runTool(const ScratchDir &dir, const std::vector<std::string> &args) {
    return ToolProcess(dir, args).wait();
}

// A Tavi file read back whole.
struct Decoded {
    std::string error;
    TaviDecInfo info{};
    std::vector<std::vector<uint8_t>> pictures;  // 32-bit pixels of every frame
    std::vector<TaviDecFrame> frames;            // pointers not kept
    // Counts of int16 values, not bytes, so twice this number is the byte length.
    std::vector<uint64_t> audioValues;           // 16-bit values decoded per track
    std::vector<TaviDecTrack> tracks;
};

inline Decoded decodeTavi(const std::string &name) {
    Decoded d;
    // Zeroed so that an open failing without a message leaves d.error empty.
    char error[512] = {};
    TaviDecoder *decoder = TaviDecOpen(name.c_str(), TAVIDEC_PIXELS, error, sizeof error);
    if (!decoder) {
        d.error = error;
        return d;
    }
    TaviDecGetInfo(decoder, &d.info);
    TaviDecFrame frame;
    // TaviDecNextFrame returns 0 at the end, a negative value on error, and a positive value for
    // each frame.
    for (int32_t r; (r = TaviDecNextFrame(decoder, &frame)) != 0;) {
        if (r < 0) {
            d.error = TaviDecError(decoder);
            break;
        }
        // Each copy is width × height × 4 bytes, for example 48 × 32 × 4 = 6144.
        d.pictures.emplace_back(
            frame.pixels, frame.pixels + size_t(d.info.pictureWidth) * d.info.pictureHeight * 4);
        d.frames.push_back(frame);
    }
    // Scratch space only: the samples are thrown away and only their count is kept.
    std::vector<int16_t> samples(4096);
    // After a frame error no track is read, so tracks and audioValues stay empty.
    for (uint32_t t = 0; t < d.info.trackCount && d.error.empty(); t++) {
        TaviDecTrack track{};
        TaviDecGetTrack(decoder, t, &track);
        d.tracks.push_back(track);
        uint64_t total = 0;
        for (int32_t got; (got = TaviDecAudio(decoder, t, samples.data(), 4096)) != 0;) {
            if (got < 0) {
                d.error = TaviDecError(decoder);
                break;
            }
            total += uint32_t(got);
        }
        d.audioValues.push_back(total);
    }
    TaviDecClose(decoder);
    return d;
}

}  // namespace qel::test
