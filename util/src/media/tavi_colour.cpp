#include "media/tavi_colour.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace qel::media {
namespace {

// The inverse of the encoder's matrix (Y, Cr, Cb from 263, 516, 100 /
// 450, -377, -73 / -152, -298, 450 over 1024 of red, green, blue) in units
// of 2^-16; the tables below work in half steps, so results carry 17
// fraction bits.
constexpr int32_t kY = 76347;
constexpr int32_t kCrToR = 104506, kCbToR = -13;
constexpr int32_t kCrToG = -53270, kCbToG = -25608;
constexpr int32_t kCrToB = 23, kCbToB = 132169;
constexpr int kFractionBits = 17;

// Twice the value the encoder had before its division truncated: Y lost up
// to one step downwards, Cr and Cb up to one step toward zero.
constexpr int32_t twiceLuma(int v) {
    return 2 * (v - 16) + 1;
}
constexpr int32_t twiceChroma(int v) {
    const int32_t d = v - 128;
    return 2 * d + (d > 0) - (d < 0);
}

struct Tables {
    std::array<int32_t, 256> y, crR, cbR, crG, cbG, crB, cbB;
};

constexpr Tables makeTables() {
    Tables t{};
    for (int v = 0; v < 256; ++v) {
        t.y[v] = kY * twiceLuma(v) + (1 << (kFractionBits - 1));  // rounding included once
        t.crR[v] = kCrToR * twiceChroma(v);
        t.cbR[v] = kCbToR * twiceChroma(v);
        t.crG[v] = kCrToG * twiceChroma(v);
        t.cbG[v] = kCbToG * twiceChroma(v);
        t.crB[v] = kCrToB * twiceChroma(v);
        t.cbB[v] = kCbToB * twiceChroma(v);
    }
    return t;
}

constexpr Tables kTables = makeTables();

uint8_t toByte(int32_t value) {
    return static_cast<uint8_t>(std::clamp(value >> kFractionBits, 0, 255));
}

}  // namespace

void planesToBgra(const DecodedPlanes &planes, uint32_t width, uint32_t height, uint32_t doubleX,
                  uint32_t doubleY, uint8_t *pixels) {
    const Tables &t = kTables;
    const size_t outRow = size_t{4} * width * doubleX;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t *luma = planes.y + size_t{y} * planes.yWidth;
        const uint8_t *alpha = planes.alpha ? planes.alpha + size_t{y} * planes.yWidth : nullptr;
        const size_t chromaRow = size_t{y / 2} * planes.cWidth;
        uint8_t *out = pixels + size_t{y} * doubleY * outRow;
        for (uint32_t x = 0; x < width; ++x) {
            const int cr = planes.cr ? planes.cr[chromaRow + x / 2] : 128;
            const int cb = planes.cb ? planes.cb[chromaRow + x / 2] : 128;
            const int32_t l = t.y[luma[x]];
            const uint8_t pixel[4] = {
                toByte(l + t.crB[cr] + t.cbB[cb]), toByte(l + t.crG[cr] + t.cbG[cb]),
                toByte(l + t.crR[cr] + t.cbR[cb]), alpha ? alpha[x] : uint8_t{255}};
            for (uint32_t i = 0; i < doubleX; ++i)
                std::memcpy(out + 4 * (x * doubleX + i), pixel, 4);
        }
        if (doubleY == 2) std::memcpy(out + outRow, out, outRow);
    }
}

}  // namespace qel::media
