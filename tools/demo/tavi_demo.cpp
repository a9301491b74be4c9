// tavi-demo: encodes a few generated pictures with two tracks of generated
// audio through the encoder library, then prints the header, the track
// tables and the frame index of the file it wrote.
//
//   tavi-demo [output.tav]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "container/layout_reader.h"
#include "tavimake.h"

namespace {

constexpr uint32_t kWidth = 160;
constexpr uint32_t kHeight = 120;
constexpr uint32_t kFrames = 6;
constexpr uint32_t kRateNum = 30000;
constexpr uint32_t kRateDen = 1001;

// A sine tone per track; userData points at its frequency and phase.
struct Tone {
    double frequency;
    uint32_t sampleRate;
    uint32_t channels;
    uint64_t sample = 0;
};

uint32_t QEL_CALL readTone(void *, void *userData, void *buffer, uint32_t bytesWanted) {
    auto &tone = *static_cast<Tone *>(userData);
    auto *out = static_cast<int16_t *>(buffer);
    const uint32_t frames = bytesWanted / (2 * tone.channels);
    for (uint32_t i = 0; i < frames; i++, tone.sample++) {
        const double t = static_cast<double>(tone.sample) / tone.sampleRate;
        const auto value = static_cast<int16_t>(8000 * std::sin(2 * M_PI * tone.frequency * t));
        for (uint32_t c = 0; c < tone.channels; c++) *out++ = value;
    }
    return frames * 2 * tone.channels;
}

uint32_t QEL_CALL printMessage(uint32_t kind, void *, const char *text) {
    if (kind == 2) std::fprintf(stderr, "tavi-demo: %s\n", text);
    return 0;
}

// A colour gradient that moves a little from frame to frame (blue, green,
// red, alpha bytes).
std::vector<uint8_t> picture(uint32_t frame) {
    std::vector<uint8_t> pixels(kWidth * kHeight * 4);
    for (uint32_t y = 0; y < kHeight; y++) {
        for (uint32_t x = 0; x < kWidth; x++) {
            uint8_t *p = &pixels[(y * kWidth + x) * 4];
            p[0] = static_cast<uint8_t>(x * 2 + frame * 4);
            p[1] = static_cast<uint8_t>(y * 2);
            p[2] = static_cast<uint8_t>((x + y) + frame * 8);
            p[3] = 255;
        }
    }
    return pixels;
}

// text padded to width + 1 characters.
std::string column(const std::string &text, size_t width) {
    return text + std::string(text.size() < width ? width - text.size() + 1 : 1, ' ');
}

const char *scalingText(uint32_t mode) {
    static const char *const texts[] = {"none",         "height halved", "height halved",
                                        "width halved", "both halved",   "both halved"};
    return mode < 6 ? texts[mode] : "unknown";
}

void printLayout(const tavi::container::Layout &layout) {
    const tavi::container::Header &h = layout.header;
    const uint32_t mode = h.videoFlags >> 28;
    std::printf("Header\n");
    std::printf("  magic            TAV%c\n", layout.version());
    std::printf("  file size - 8    %u (file has %u bytes)\n", h.sizeMinus8, layout.fileSize);
    std::printf("  frames present   %u of %u declared\n", h.framesPresent, h.framesDeclared);
    std::printf("  largest frame    %u bytes\n", h.largestFrame);
    std::printf("  picture          %u x %u, scaling %u (%s)\n", h.width, h.height, mode,
                scalingText(mode));
    std::printf("  frame rate       %u/%u", h.frameRateNum, h.frameRateDen);
    if (h.frameRateDen != 0)
        std::printf(" (%.3f frames per second)", double(h.frameRateNum) / h.frameRateDen);
    std::printf("\n  video flags      0x%08X (%s, %s)\n", h.videoFlags,
                h.videoFlags & 0x20000 ? "grayscale" : "colour",
                h.videoFlags & 0x100000 ? "alpha plane" : "no alpha");
    std::printf("  audio tracks     %u\n", h.trackCount);
    if (h.trackCount > 0) {
        std::printf("Track tables\n  %-6s %-10s %-8s %-6s %-8s %s\n", "track", "id", "rate", "bits",
                    "channels", "largest packet (decoded bytes)");
        for (uint32_t t = 0; t < h.trackCount; t++) {
            const uint32_t format = layout.format[t];
            std::printf("  %-6u %-10u %-8u %-6u %-8s %u\n", t, layout.trackId[t], format & 0xFFFF,
                        format & 0x40000000 ? 16 : 8, format & 0x20000000 ? "stereo" : "mono",
                        layout.maxDecoded[t]);
        }
    }
    std::printf("Frame index (%zu entries)\n  %-6s %-10s %-4s %s\n", layout.index.size(), "entry",
                "offset", "key", "record bytes");
    for (uint32_t f = 0; f < layout.index.size(); f++) {
        const uint32_t entry = layout.index[f];
        std::string line = "  " + column(std::to_string(f), 6) +
                           column(std::to_string(tavi::container::entryOffset(entry)), 10) +
                           column(tavi::container::entryIsKey(entry) ? "yes" : "", 4);
        if (f < h.framesPresent) line += std::to_string(layout.recordBytes(f));
        while (line.back() == ' ') line.pop_back();
        std::printf("%s\n", line.c_str());
    }
}

}  // namespace

int main(int argc, char **argv) {
    const std::string output = argc > 1 ? argv[1] : "demo.tav";
    Tone tones[] = {{440.0, 22050, 1}, {330.0, 44100, 2}};
    const TaviAudioParams tracks[] = {
        {1, 22050, 16, 1, 20, &tones[0], readTone},
        {2, 44100, 16, 2, 20, &tones[1], readTone},
    };
    TaviMakeSession *session = TaviMake(output.c_str(), kWidth * 4, kWidth, kHeight, kFrames, 30, 0,
                                        kRateNum, kRateDen, 2, tracks, 4, printMessage);
    if (!session) return 1;
    for (uint32_t f = 0; f < kFrames; f++) {
        const std::vector<uint8_t> pixels = picture(f);
        TaviMakePutVideo(session, 6000, 12000, f == 0, 0, 0, pixels.data());
    }
    const uint32_t size = TaviMakeClose(session, 0);
    std::printf("Wrote %s (%u bytes)\n", output.c_str(), size);

    tavi::container::Layout layout;
    const auto error = tavi::container::readLayoutFile(output.c_str(), layout);
    if (error != tavi::container::LayoutError::None) {
        std::fprintf(stderr, "tavi-demo: %s: %s\n", output.c_str(),
                     tavi::container::describe(error));
        return 1;
    }
    printLayout(layout);
    return 0;
}
