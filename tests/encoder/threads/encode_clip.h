// Small whole encodes through the session API for the thread tests: a clip
// with texture that moves by whole and half pixels, a flat area with
// text-like strokes and a bouncing square, optionally alpha and a tone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tavimake.h"

namespace threads_test {

struct ClipCase {
    const char *name;
    uint32_t width, height;
    uint32_t flags;  // scaling mode + 100 x grayscale + 1000 x alpha
    bool audio;
    uint32_t frames;
    uint32_t previewFrames;
    uint32_t bytesPerFrame;
};

// Frame `frame` of the clip (blue, green, red, alpha).
std::vector<uint8_t> clipFrame(const ClipCase &c, uint32_t frame);

// Encodes the clip into `path` with `threads` threads (0: the default);
// before frame f, changeThreads(f) may return a new count (or -1 for none).
// Returns the file's bytes, empty when the encode failed.
std::vector<uint8_t> encodeClip(const ClipCase &c, const std::string &path, uint32_t threads,
                                int (*changeThreads)(uint32_t frame) = nullptr);

// 64-bit FNV-1a of the bytes.
uint64_t fingerprint(const std::vector<uint8_t> &bytes);

}  // namespace threads_test
