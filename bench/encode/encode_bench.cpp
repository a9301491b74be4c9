// bench_encode: whole encodes of the built-in clip at 250000 bytes per
// second through the encoder library: frames per second, peak memory (the
// process's largest resident set) and the data rate reached.
//
//   bench_encode [seconds]                   every clip, each in a process of its own
//   bench_encode one WIDTH HEIGHT AUDIO SECONDS   one clip; prints its figures
//
// The time counted is the time spent in TaviMakePutVideo and TaviMakeClose;
// drawing the clip's pictures is left out.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_clip.h"
#include "tavimake.h"

extern char **environ;

namespace {

constexpr uint32_t kRateNum = 25;
constexpr uint32_t kTargetBytesPerSecond = 250000;
constexpr uint32_t kFrameTarget = kTargetBytesPerSecond / kRateNum;
constexpr uint32_t kFramePeak = 3 * kFrameTarget;
constexpr uint32_t kKeyInterval = 50;
constexpr uint32_t kPreviewFrames = 8;
constexpr uint32_t kAudioLevel = 2;  // as tavi-demo

struct Figures {
    uint32_t frames = 0;
    double seconds = 0;
    uint32_t fileBytes = 0;
};

bool encodeClip(uint32_t width, uint32_t height, bool audio, uint32_t clipSeconds,
                const std::string &output, Figures &figures) {
    demo::Tone tone;
    tone.sampleRate = 44100;
    const TaviAudioParams track = {1,     tone.sampleRate, 16, tone.channels, kAudioLevel,
                                   &tone, demo::readTone};
    figures.frames = clipSeconds * kRateNum;
    TaviMakeSession *session =
        TaviMake(output.c_str(), static_cast<int32_t>(width * 4), width, height, figures.frames,
                 kKeyInterval, 0, kRateNum, 1, audio ? 1 : 0, &track, kPreviewFrames, nullptr);
    if (!session) return false;
    std::vector<uint8_t> pixels;
    using Clock = std::chrono::steady_clock;
    Clock::duration spent{};
    for (uint32_t f = 0; f < figures.frames; f++) {
        demo::drawClipFrame(pixels, width, height, f);
        const auto start = Clock::now();
        TaviMakePutVideo(session, kFrameTarget, kFramePeak, f == 0, 0, 0, pixels.data());
        spent += Clock::now() - start;
    }
    const auto start = Clock::now();
    figures.fileBytes = TaviMakeClose(session, 0);
    spent += Clock::now() - start;
    figures.seconds = std::chrono::duration<double>(spent).count();
    return figures.fileBytes != 0;
}

int runOne(char **argv) {
    const uint32_t width = std::strtoul(argv[2], nullptr, 10);
    const uint32_t height = std::strtoul(argv[3], nullptr, 10);
    const bool audio = std::strtoul(argv[4], nullptr, 10) != 0;
    const uint32_t seconds = std::strtoul(argv[5], nullptr, 10);
    const std::string output = (std::filesystem::temp_directory_path() /
                                ("bench_encode_" + std::to_string(getpid()) + ".tav"))
                                   .string();
    Figures f;
    const bool ok = encodeClip(width, height, audio, seconds, output, f);
    std::filesystem::remove(output);
    if (!ok) {
        std::fprintf(stderr, "bench_encode: the encode of %ux%u failed\n", width, height);
        return 1;
    }
    const double clipSeconds = double(f.frames) / kRateNum;
    // frames, seconds spent, frames per second, achieved bytes per second
    std::printf("%u %.3f %.2f %.0f\n", f.frames, f.seconds, f.frames / f.seconds,
                f.fileBytes / clipSeconds);
    return 0;
}

// Runs one clip in a child process; its output line and peak resident set.
bool runChild(const char *self, uint32_t width, uint32_t height, bool audio, uint32_t seconds,
              std::string &line, long &peakKiB) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string args[] = {self,
                                "one",
                                std::to_string(width),
                                std::to_string(height),
                                audio ? "1" : "0",
                                std::to_string(seconds)};
    std::vector<char *> argv;
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return false;
    }
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) line.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return false;
    peakKiB = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 6 && std::string(argv[1]) == "one") return runOne(argv);
    const uint32_t seconds = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 2;
    struct Clip {
        uint32_t width, height;
        bool audio;
    } clips[] = {{640, 480, false}, {640, 480, true}, {1280, 720, false}, {1280, 720, true}};
    std::printf("Whole encodes of %u s clips at %u frames per second, target %u bytes per second\n",
                seconds, kRateNum, kTargetBytesPerSecond);
    std::printf("%-10s %-22s %-8s %-16s %-14s %s\n", "clip", "audio", "frames", "frames/second",
                "peak RSS MiB", "bytes/second (target)");
    int failures = 0;
    for (const Clip &c : clips) {
        std::string line;
        long peakKiB = 0;
        uint32_t frames = 0;
        double spent = 0, fps = 0, achieved = 0;
        if (!runChild("/proc/self/exe", c.width, c.height, c.audio, seconds, line, peakKiB) ||
            std::sscanf(line.c_str(), "%u %lf %lf %lf", &frames, &spent, &fps, &achieved) != 4) {
            std::printf("%ux%u: failed\n", c.width, c.height);
            failures++;
            continue;
        }
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        std::printf("%-10s %-22s %-8u %-16.2f %-14.1f %.0f (%u)\n", size.c_str(),
                    c.audio ? "44100 Hz stereo tone" : "none", frames, fps, peakKiB / 1024.0,
                    achieved, kTargetBytesPerSecond);
    }
    return failures == 0 ? 0 : 1;
}
