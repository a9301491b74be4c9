// bench_encode: one whole encode of a generated clip through the encoder
// library, in a process of its own so that its peak memory is its own.
//
//   bench_encode list             the case names, the benchmark set first
//   bench_encode CASE OUTPUT [FRAMES]
//                                 encodes CASE (its first FRAMES frames) into
//                                 OUTPUT and prints
//                                 "frames seconds fps peak-KiB bytes/second
//                                 cpu-seconds"
//
// The time counted is the time spent in TaviMakePutVideo and TaviMakeClose;
// drawing the clip's pictures is left out. cpu-seconds is the processor
// time of every thread of the process in those calls: on a loaded machine
// frames / cpu-seconds of a single-threaded encode is the steadier figure. The thread count comes from
// TAVI_THREADS as for every host. bench/run-encode.sh runs the cases, adds
// each output's SHA-256 and compares it with bench/encode/golden.sha256.
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_clips.h"
#include "demo_clip.h"
#include "tavimake.h"

namespace {

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

constexpr uint32_t kRateNum = 25;
constexpr uint32_t kAudioLevel = 2;  // as tavi-demo

struct Case {
    const char *name;
    const char *clip;
    uint32_t width, height;
    bool audio;
    uint32_t frames;
    uint32_t bytesPerSecond;
    uint32_t flags;  // scaling mode + 100 x grayscale + 1000 x alpha
    uint32_t previewFrames;
    bool benchmark;  // part of the timed set; the others only guard the output
};

// 250000 bytes per second, key frames every 50 frames, 8 frames of preview
// unless a case says otherwise.
constexpr Case kCases[] = {
    {"camera-640x480", "camera", 640, 480, false, 50, 250000, 0, 8, true},
    {"camera-640x480-audio", "camera", 640, 480, true, 50, 250000, 0, 8, true},
    {"screen-640x480", "screen", 640, 480, false, 50, 250000, 0, 8, true},
    {"camera-1280x720", "camera", 1280, 720, false, 50, 250000, 0, 8, true},
    {"camera-1280x720-audio", "camera", 1280, 720, true, 50, 250000, 0, 8, true},
    {"screen-1280x720", "screen", 1280, 720, false, 50, 250000, 0, 8, true},
    {"demo-640x480-audio", "demo", 640, 480, true, 50, 250000, 0, 8, false},
    {"gray-alpha-320x240", "camera", 320, 240, false, 30, 250000, 1100, 8, false},
    {"colour-alpha-audio-320x240", "screen", 320, 240, true, 30, 250000, 1000, 8, false},
    {"scale4-640x480", "camera", 640, 480, false, 30, 250000, 4, 8, false},
    {"tiny-budget-320x240", "camera", 320, 240, false, 30, 400, 0, 8, false},
    {"huge-budget-320x240", "camera", 320, 240, false, 30, 60000000, 0, 8, false},
    {"preview2-320x240", "camera", 320, 240, true, 30, 250000, 0, 2, false},
    {"preview64-320x240", "screen", 320, 240, false, 80, 250000, 0, 64, false},
    {"odd-size-203x141", "camera", 203, 141, false, 30, 250000, 0, 8, false},
};

const Case *findCase(const char *name) {
    for (const Case &c : kCases)
        if (std::strcmp(c.name, name) == 0) return &c;
    return nullptr;
}

int encode(Case c, const char *output) {
    bench::ClipKind kind{};
    if (!bench::clipKindByName(c.clip, kind)) return 2;
    demo::Tone tone;
    tone.sampleRate = 44100;
    const TaviAudioParams track = {1,     tone.sampleRate, 16, tone.channels, kAudioLevel,
                                   &tone, demo::readTone};
    const uint32_t frameTarget = c.bytesPerSecond / kRateNum;
    const uint32_t framePeak = 3 * frameTarget;
    const bool alpha = c.flags >= 1000;
    TaviMakeSession *session =
        TaviMake(output, static_cast<int32_t>(c.width * 4), c.width, c.height, c.frames, 50,
                 c.flags, kRateNum, 1, c.audio ? 1 : 0, &track, c.previewFrames, nullptr);
    if (!session) {
        std::fprintf(stderr, "bench_encode: %s: the session could not be opened\n", c.name);
        return 1;
    }
    std::vector<uint8_t> pixels;
    using Clock = std::chrono::steady_clock;
    Clock::duration spent{};
    double cpu = 0;
    for (uint32_t f = 0; f < c.frames; f++) {
        bench::drawBenchFrame(kind, pixels, c.width, c.height, f, alpha);
        const auto start = Clock::now();
        const double cpuStart = processCpuSeconds();
        TaviMakePutVideo(session, frameTarget, framePeak, f == 0, 0, 0, pixels.data());
        cpu += processCpuSeconds() - cpuStart;
        spent += Clock::now() - start;
    }
    const auto start = Clock::now();
    const double cpuStart = processCpuSeconds();
    const uint32_t fileBytes = TaviMakeClose(session, 0);
    cpu += processCpuSeconds() - cpuStart;
    spent += Clock::now() - start;
    if (fileBytes == 0) {
        std::fprintf(stderr, "bench_encode: %s: the encode failed\n", c.name);
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double seconds = std::chrono::duration<double>(spent).count();
    const double clipSeconds = double(c.frames) / kRateNum;
    std::printf("%u %.3f %.3f %ld %.0f %.3f\n", c.frames, seconds, c.frames / seconds,
                usage.ru_maxrss, fileBytes / clipSeconds, cpu);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], "list") == 0) {
        for (const Case &c : kCases) std::printf("%s %s\n", c.name, c.benchmark ? "bench" : "guard");
        return 0;
    }
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: bench_encode list | bench_encode CASE OUTPUT [FRAMES]\n");
        return 2;
    }
    const Case *c = findCase(argv[1]);
    if (c == nullptr) {
        std::fprintf(stderr, "bench_encode: no case %s\n", argv[1]);
        return 2;
    }
    Case chosen = *c;
    if (argc == 4) {
        const unsigned long frames = std::strtoul(argv[3], nullptr, 10);
        if (frames == 0 || frames > c->frames) {
            std::fprintf(stderr, "bench_encode: FRAMES must be 1 to %u\n", c->frames);
            return 2;
        }
        chosen.frames = static_cast<uint32_t>(frames);
    }
    return encode(chosen, argv[2]);
}
