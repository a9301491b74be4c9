/*
 * Builds each frame of a synthetic BGRA clip from hashed lattice noise, then drives one encode
 * through the TaviMake session in order: make, set threads, one put per frame, close. After
 * closing it reads the written file back. A sine tone reaches the session through readTone, and
 * its position is kept in a Tone on encodeClip's stack. fingerprint reduces a file to one 64-bit
 * value so that encodes can be compared.
 */
#include "encode_clip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace threads_test {
namespace {

// Mixes a lattice point into 32 bits with wrapping unsigned multiplies and shifts, so the same (x,
// y) always gives the same value.
uint32_t mix(uint32_t x, uint32_t y) {
    uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ (h >> 13);
}

// A smooth texture: the mean of hashed lattice values around (x, y) / 4.
int texture(int x, int y) {
    // Blends the four lattice corners of cell (x / 4, y / 4) bilinearly; each axis's weights sum
    // to 4, hence the division by 16. For x = 5, y = 0: cx = 1, fx = 1, fy = 0, giving (3 *
    // at(1,0) + at(2,0)) / 4.
    const int cx = x >> 2, cy = y >> 2, fx = x & 3, fy = y & 3;
    const auto at = [](int i, int j) { return static_cast<int>(mix(i, j) & 255); };
    const int top = at(cx, cy) * (4 - fx) + at(cx + 1, cy) * fx;
    const int bottom = at(cx, cy + 1) * (4 - fx) + at(cx + 1, cy + 1) * fx;
    return (top * (4 - fy) + bottom * fy) / 16;
}

struct Tone {
    uint64_t next = 0;
};

// Writes bytes / 2 samples of amplitude 6000 and returns the even byte count it filled; next
// carries the phase into the following call.
uint32_t QEL_CALL readTone(void *, void *userData, void *buffer, uint32_t bytes) {
    auto *tone = static_cast<Tone *>(userData);
    auto *out = static_cast<int16_t *>(buffer);
    for (uint32_t i = 0; i < bytes / 2; ++i, ++tone->next)
        out[i] = static_cast<int16_t>(6000 * std::sin(tone->next * 0.0627));
    return bytes / 2 * 2;
}

}  // namespace

std::vector<uint8_t> clipFrame(const ClipCase &c, uint32_t frame) {
    std::vector<uint8_t> pixels(size_t{c.width} * c.height * 4);
    // panX steps 0, 1, 3, 4, 6 and so on (3 every 2 frames), while panY steps 1 per frame.
    const int panX = static_cast<int>(frame * 3 / 2), panY = static_cast<int>(frame);
    const int square = static_cast<int>(c.height / 4);
    // The square's left edge moves 5 per frame modulo width - square; at 96x64 square is 16, so sx
    // runs 0..79.
    const int sx = static_cast<int>((frame * 5) % (c.width - square));
    const int sy = static_cast<int>(c.height / 2 + (frame % 6) * 2);
    for (uint32_t y = 0; y < c.height; ++y) {
        for (uint32_t x = 0; x < c.width; ++x) {
            uint8_t *p = &pixels[(size_t{y} * c.width + x) * 4];
            int v;
            if (x < c.width / 3) {
                // Flat paper with strokes like letters.
                v = (y % 9 < 6 && mix(x / 3, y / 9 + frame / 4) % 3 == 0 && (x + y) % 2) ? 20 : 235;
            } else {
                v = texture(static_cast<int>(x) + panX, static_cast<int>(y) + panY);
            }
            const bool inSquare = static_cast<int>(x) >= sx && static_cast<int>(x) < sx + square &&
                                  static_cast<int>(y) >= sy && static_cast<int>(y) < sy + square;
            p[0] = static_cast<uint8_t>(inSquare ? 40 : v);
            p[1] = static_cast<uint8_t>(inSquare ? 200 : (v * 3 + 40) / 4);
            p[2] = static_cast<uint8_t>(inSquare ? 90 : 255 - v);
            // Alpha ramps across x and shifts 9 per frame; positions 255..299 of each 300 cycle
            // clamp to 255.
            p[3] = static_cast<uint8_t>(std::clamp(static_cast<int>(x * 4 + frame * 9) % 300, 0, 255));
        }
    }
    return pixels;
}

std::vector<uint8_t> encodeClip(const ClipCase &c, const std::string &path, uint32_t threads,
                                int (*changeThreads)(uint32_t frame)) {
    Tone tone;
    const TaviAudioParams track = {1, 22050, 16, 1, 2, &tone, readTone};
    TaviMakeSession *session =
        TaviMake(path.c_str(), static_cast<int32_t>(c.width * 4), c.width, c.height, c.frames, 8,
                 c.flags, 25, 1, c.audio ? 1 : 0, &track, c.previewFrames, nullptr);
    if (session == nullptr) return {};
    TaviMakeSetThreads(session, threads);
    for (uint32_t f = 0; f < c.frames; ++f) {
        // A negative answer leaves the thread count as it is.
        if (changeThreads != nullptr) {
            const int n = changeThreads(f);
            if (n >= 0) TaviMakeSetThreads(session, static_cast<uint32_t>(n));
        }
        const std::vector<uint8_t> pixels = clipFrame(c, f);
        TaviMakePutVideo(session, c.bytesPerFrame, 3 * c.bytesPerFrame, f == 0, 0, 0,
                         pixels.data());
    }
    // A zero from TaviMakeClose means failure and gives the empty result; the file is read only
    // after the session is closed.
    if (TaviMakeClose(session, 0) == 0) return {};
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint64_t fingerprint(const std::vector<uint8_t> &bytes) {
    // 64-bit FNV-1a: starts from the offset basis, then for each byte xors it in and multiplies by
    // the FNV prime; empty input returns the basis.
    uint64_t h = 0xCBF29CE484222325ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001B3ull;
    }
    return h;
}

}  // namespace threads_test
