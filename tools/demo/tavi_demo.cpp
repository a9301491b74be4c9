// tavi-demo: encodes the built-in clip (moving shapes over a gradient, a
// textured band, a two-note tone) through the encoder library, then prints
// the file's header and track tables and a summary of every frame: where its
// record lies, its audio and picture bytes and the coding error the encoder
// reported.
//
//   tavi-demo [output.tav]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "container/layout_reader.h"
#include "demo_clip.h"
#include "tavimake.h"

namespace {

constexpr uint32_t kWidth = 320;
constexpr uint32_t kHeight = 240;
constexpr uint32_t kRateNum = 25;
constexpr uint32_t kRateDen = 1;
constexpr uint32_t kFrames = 100;  // four seconds
// The target bit rate: main turns it into bytes per frame for TaviMakePutVideo and compares the
// final file against it.
constexpr uint32_t kBytesPerSecond = 100000;
constexpr uint32_t kKeyInterval = 50;
constexpr uint32_t kPreviewFrames = 8;
constexpr uint32_t kAudioLevel = 2;  // little noise

// Prints only messages of kind 2, to stderr with the program's name in front; every kind returns
// 0.
uint32_t QEL_CALL printMessage(uint32_t kind, void *, const char *text) {
    if (kind == 2) std::fprintf(stderr, "tavi-demo: %s\n", text);
    return 0;
}

// The mode is the top four bits of the video flags. Modes 1 and 2 share a text, as do 4 and 5, and
// 6 or more reads "unknown".
const char *scalingText(uint32_t mode) {
    static const char *const texts[] = {"none",         "height halved", "height halved",
                                        "width halved", "both halved",   "both halved"};
    return mode < 6 ? texts[mode] : "unknown";
}

void printHeader(const tavi::container::Layout &layout) {
    const tavi::container::Header &h = layout.header;
    const uint32_t mode = h.videoFlags >> 28;
    std::printf("Header\n");
    // The fourth magic byte is the version character.
    std::printf("  magic            TAV%c\n", layout.version());
    std::printf("  file size - 8    %u (file has %u bytes)\n", h.sizeMinus8, layout.fileSize);
    std::printf("  frames present   %u of %u declared\n", h.framesPresent, h.framesDeclared);
    std::printf("  largest frame    %u bytes\n", h.largestFrame);
    std::printf("  picture          %u x %u, scaling %u (%s)\n", h.width, h.height, mode,
                scalingText(mode));
    std::printf("  frame rate       %u/%u", h.frameRateNum, h.frameRateDen);
    // Skips the division when the denominator is 0.
    if (h.frameRateDen != 0)
        std::printf(" (%.3f frames per second)", double(h.frameRateNum) / h.frameRateDen);
    std::printf("\n  video flags      0x%08X (%s, %s)\n", h.videoFlags,
                h.videoFlags & 0x20000 ? "grayscale" : "colour",
                h.videoFlags & 0x100000 ? "alpha plane" : "no alpha");
    std::printf("  audio tracks     %u\n", h.trackCount);
    if (h.trackCount == 0) return;
    std::printf("Track tables\n  %-6s %-10s %-8s %-6s %-8s %s\n", "track", "id", "rate", "bits",
                "channels", "largest packet (decoded bytes)");
    for (uint32_t t = 0; t < h.trackCount; t++) {
        // Each format word packs the rate in its low 16 bits, bit 30 for 16-bit samples and bit 29
        // for stereo.
        const uint32_t format = layout.format[t];
        std::printf("  %-6u %-10u %-8u %-6u %-8s %u\n", t, layout.trackId[t], format & 0xFFFF,
                    format & 0x40000000 ? 16 : 8, format & 0x20000000 ? "stereo" : "mono",
                    layout.maxDecoded[t]);
    }
}

uint32_t get32(const std::vector<uint8_t> &bytes, size_t at) {
    uint32_t v = 0;
    // Reads past the end yield 0; the bytes are taken in host byte order.
    if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// Bytes of a record's audio packets, size fields included.
uint32_t audioBytes(const std::vector<uint8_t> &file, uint32_t start, uint32_t tracks) {
    uint32_t at = start;
    // Each track's packet is a 4-byte size followed by that many bytes: sizes 100 and 200 give 4 +
    // 100 + 4 + 200 = 308.
    for (uint32_t t = 0; t < tracks; t++) at += 4 + get32(file, at);
    return at - start;
}

// Reads the whole file in 64 KiB chunks; the result is empty when the file cannot be opened.
std::vector<uint8_t> readFile(const std::string &name) {
    std::vector<uint8_t> bytes;
    if (FILE *f = std::fopen(name.c_str(), "rb")) {
        uint8_t chunk[65536];
        size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(f);
    }
    return bytes;
}

// Per frame: offset, key flag, record, audio and picture bytes, and the mean
// absolute error per pixel of the planes the encoder reported.
void printFrames(const tavi::container::Layout &layout, const std::vector<uint8_t> &file,
                 const std::vector<uint32_t> &errors, uint64_t pixelsPerFrame) {
    std::printf("Frames\n  %-6s %-9s %-4s %-8s %-8s %-8s %s\n", "frame", "offset", "key", "record",
                "audio", "picture", "mean error per pixel");
    for (uint32_t f = 0; f < layout.header.framesPresent; f++) {
        const uint32_t start = tavi::container::entryOffset(layout.index[f]);
        const uint32_t record = layout.recordBytes(f);
        const uint32_t audio = audioBytes(file, start, layout.header.trackCount);
        // Picture bytes are what the record holds beyond the audio. Frames whose error was never
        // collected show 0.
        std::printf("  %-6u %-9u %-4s %-8u %-8u %-8u %.2f\n", f, start,
                    tavi::container::entryIsKey(layout.index[f]) ? "yes" : "", record, audio,
                    record - audio, f < errors.size() ? double(errors[f]) / pixelsPerFrame : 0.0);
    }
}

}  // namespace

int main(int argc, char **argv) {
    // A second argument, or one starting with '-', prints the usage: to stdout with exit 0 for
    // --help or -h, else to stderr with exit 2.
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
        std::fputs("usage: tavi-demo [output.tav]\n"
                   "Encodes a generated four-second clip with sound into output.tav (demo.tav)\n"
                   "and prints the file's header, track tables and frames.\n",
                   help ? stdout : stderr);
        return help ? 0 : 2;
    }
    const std::string output = argc > 1 ? argv[1] : "demo.tav";
    demo::Tone tone;
    // The tone is the only audio track, generated by readTone from the Tone that userData points
    // at.
    const TaviAudioParams track = {1,     tone.sampleRate, 16, tone.channels, kAudioLevel,
                                   &tone, demo::readTone};
    // Rows of the BGRA frames are kWidth x 4 bytes apart, the layout drawClipFrame produces.
    TaviMakeSession *session =
        TaviMake(output.c_str(), kWidth * 4, kWidth, kHeight, kFrames, kKeyInterval, 0, kRateNum,
                 kRateDen, 1, &track, kPreviewFrames, printMessage);
    if (!session) return 1;
    // 100000 bytes per second at 25 frames per second gives 4000 bytes per frame; three times that
    // is passed as the second budget.
    const uint32_t rate = kBytesPerSecond * kRateDen / kRateNum;
    // One luma plane plus two chroma planes: the count each frame's error is divided by.
    const uint64_t pixelsPerFrame = uint64_t{session->yWidth} * session->yHeight +
                                    2 * uint64_t{session->cWidth} * session->cHeight;

    // The encoder's error of each frame, read as the frames are written.
    std::vector<uint32_t> errors;
    std::vector<uint8_t> pixels;
    double seconds = 0;
    for (uint32_t f = 0; f < kFrames; f++) {
        demo::drawClipFrame(pixels, kWidth, kHeight, f);
        // Only the encoder call is timed, not the drawing.
        const auto start = std::chrono::steady_clock::now();
        // Only the first frame is flagged, through f == 0.
        TaviMakePutVideo(session, rate, rate * 3, f == 0, 0, 0, pixels.data());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Frames can be written later than they are put, so each pass copies only the errors of
        // frames newly counted in framesWritten.
        while (errors.size() < session->framesWritten)
            errors.push_back(session->frameErrors[errors.size()]);
    }
    if (session->errorFlag) std::fprintf(stderr, "tavi-demo: the encoder failed\n");
    const auto start = std::chrono::steady_clock::now();
    // Frames written during close get no collected error, so they print 0 later.
    const uint32_t size = TaviMakeClose(session, 0);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A size of 0 means the encoder failed.
    if (size == 0) return 1;
    std::printf("Wrote %s (%u bytes): %u frames of %ux%u with a %u Hz stereo tone\n",
                output.c_str(), size, kFrames, kWidth, kHeight, tone.sampleRate);

    tavi::container::Layout layout;
    // Reads back the file just written to show what the encoder produced.
    const auto error = tavi::container::readLayoutFile(output.c_str(), layout);
    if (error != tavi::container::LayoutError::None) {
        std::fprintf(stderr, "tavi-demo: %s: %s\n", output.c_str(),
                     tavi::container::describe(error));
        return 1;
    }
    printHeader(layout);
    printFrames(layout, readFile(output), errors, pixelsPerFrame);
    // 100 frames at 25 per second last 4 seconds, so the bytes-per-second figure is size / 4.
    const double duration = double(kFrames) * kRateDen / kRateNum;
    std::printf(
        "Encoded %u frames in %.2f s (%.1f frames per second); %.0f bytes per second "
        "against a target of %u\n",
        kFrames, seconds, kFrames / seconds, size / duration, kBytesPerSecond);
    return 0;
}
