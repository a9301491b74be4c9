/*
 * Computes the demo clip purely from frame and sample numbers. drawClipFrame paints each pixel by
 * priority: the ball over the square, the square over the band, and the band over the gradient. It
 * paints through put(), which clamps each channel and makes the pixel opaque. readTone is an audio
 * callback that advances the two note phases kept in the Tone, so successive calls continue the
 * wave without a break.
 */
#include "demo_clip.h"

#include <algorithm>
#include <cmath>

namespace demo {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A fixed grain for the textured band.
uint32_t grain(uint32_t x, uint32_t y) {
    // Mixes both coordinates so that neighbouring pixels get unrelated values; five bits of the
    // result give a grain of 0 to 31.
    uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return (h >> 24) & 31;
}

void put(uint8_t *p, int blue, int green, int red) {
    p[0] = static_cast<uint8_t>(std::clamp(blue, 0, 255));
    p[1] = static_cast<uint8_t>(std::clamp(green, 0, 255));
    p[2] = static_cast<uint8_t>(std::clamp(red, 0, 255));
    p[3] = 255;
}

}  // namespace

void drawClipFrame(std::vector<uint8_t> &pixels, uint32_t width, uint32_t height, uint32_t frame) {
    pixels.resize(size_t{width} * height * 4);
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // Time in seconds at 25 frames per second.
    const double t = frame / 25.0;
    // The ball bounces between the walls; the square crosses once a cycle.
    const double radius = h / 8.0;
    // |sin| keeps the centre between radius and w - radius, so the ball stays inside the picture:
    // at 320 x 240 the radius is 30 and x ranges from 30 to 290.
    const double ballX = radius + (w - 2 * radius) * std::fabs(std::sin(t * 0.9));
    const double ballY = radius + (h - 2 * radius) * std::fabs(std::cos(t * 1.3));
    const int side = h / 5;
    // Moves 4 pixels a frame and wraps over w + side, so it starts fully off the left edge: at 320
    // x 240, side is 48 and frame 0 gives x = -48.
    const int squareX = static_cast<int>(frame * 4) % (w + side) - side;
    const int squareY = h / 6;
    const int bandTop = h * 5 / 8, bandBottom = h * 7 / 8;
    const int scroll = static_cast<int>(frame * 2);
    const int shift = static_cast<int>(frame);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            uint8_t *p = &pixels[(size_t(y) * width + x) * 4];
            const double dx = x - ballX, dy = y - ballY;
            if (dx * dx + dy * dy < radius * radius) {
                const int shade = static_cast<int>(60 * (dx + dy) / radius);
                put(p, 40 + shade, 90 + shade, 230 + shade);
            } else if (x >= squareX && x < squareX + side && y >= squareY && y < squareY + side) {
                put(p, 220, 200, 40);
            } else if (y >= bandTop && y < bandBottom) {
                const int u = (x + scroll) % w;
                // A checker of 6-pixel light and dark cells, scrolled 2 pixels a frame through u.
                const int stripe = (u / 6 + y / 6) % 2 ? 50 : 0;
                const int g = static_cast<int>(grain(static_cast<uint32_t>(u), y));
                put(p, 90 + stripe + g, 110 + stripe + g, 70 + stripe / 2 + g);
            } else {
                put(p, 255 * x / w / 2 + shift % 64, 255 * y / h, 255 * (x + y) / (w + h) / 2 + 60);
            }
        }
    }
}

uint32_t QEL_CALL readTone(void *, void *userData, void *buffer, uint32_t bytesWanted) {
    Tone &tone = *static_cast<Tone *>(userData);
    auto *out = static_cast<int16_t *>(buffer);
    // Whole frames only: 4096 bytes of stereo are 1024 frames, and the return value counts the
    // bytes actually filled.
    const uint32_t frames = bytesWanted / (2 * tone.channels);
    for (uint32_t i = 0; i < frames; i++, tone.next++) {
        const double s = static_cast<double>(tone.next) / tone.sampleRate;
        const double vibrato = 1 + 0.004 * std::sin(2 * kPi * 5 * s);
        // A 440 Hz note bent by ±0.4% at 5 Hz; fmod keeps the phase within one turn so it stays
        // precise over long runs.
        tone.phaseA = std::fmod(tone.phaseA + 2 * kPi * 440 * vibrato / tone.sampleRate, 2 * kPi);
        tone.phaseB = std::fmod(tone.phaseB + 2 * kPi * 660 / tone.sampleRate, 2 * kPi);
        const double a = std::sin(tone.phaseA), b = std::sin(tone.phaseB);
        // Peaks stay at 10000, inside the int16_t range.
        const double left = 7000 * a + 3000 * b;
        const double right = 5000 * a + 5000 * b;
        out[0] = static_cast<int16_t>(left);
        // Mono keeps only the left mix.
        if (tone.channels == 2) out[1] = static_cast<int16_t>(right);
        out += tone.channels;
    }
    return frames * 2 * tone.channels;
}

}  // namespace demo
