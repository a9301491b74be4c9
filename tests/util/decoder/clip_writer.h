// Tavi files for the decoder's tests: generated pictures and music-like
// audio encoded through the encoder library's session (TaviMake,
// TaviMakePutVideo, TaviMakeFlush, TaviMakeClose), and what the encoder
// reconstructed for every frame, as its reconstruction observer hands it
// over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace decoder_test {

struct ToneSpec {
    double frequency, amplitude;
};

struct TrackSpec {
    uint32_t sampleRate = 22050;
    uint32_t channels = 1;
    uint32_t level = 0;
    std::vector<ToneSpec> tones;  // empty: a default chord
};

struct ClipSpec {
    uint32_t width = 48, height = 32;  // the host's picture size
    uint32_t flags = 0;                // TaviMake's flags: scaling mode, grayscale, alpha
    uint32_t frames = 4;               // declared
    uint32_t framesGiven = 0;          // handed over before the close (0: all declared)
    uint32_t keyInterval = 0;          // TaviMake's key-frame interval
    std::vector<uint32_t> keyFrames;   // frames handed over with a key request
    uint32_t rate = 2000;              // bytes per frame and the largest frame
    uint32_t peak = 0xFFFFFFFF;
    uint32_t previewFrames = 4;
    uint32_t flushEvery = 0;  // frames between the host's flushes (0: none)
    uint32_t rateNum = 25, rateDen = 1;
    std::vector<TrackSpec> tracks;
};

struct Reconstruction {
    uint32_t frame = 0;
    bool key = false;
    std::vector<uint8_t> planes[4];  // Y, Cr, Cb, alpha; empty when absent
};

struct Clip {
    std::string path;
    std::vector<Reconstruction> frames;
    std::vector<std::vector<int16_t>> audio;  // each track's source samples as delivered
};

// The host's picture of frame t: blue, green, red, alpha bytes; moving
// shapes over a gradient, with a varying alpha.
std::vector<uint8_t> clipPicture(uint32_t width, uint32_t height, uint32_t t);

// Writes the clip to path; fails the current test when the encoder refuses.
Clip writeClip(const ClipSpec &plan, const std::string &path);

}  // namespace decoder_test
