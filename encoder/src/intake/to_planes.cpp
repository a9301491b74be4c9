#include <algorithm>
#include <cstddef>
#include <cstring>

#include "intake/picture_steps.h"

namespace tavi::intake {

namespace {

// Repeats each row's last value out to the plane width, then the last row
// down to the plane height.
void extendPlane(uint8_t *plane, uint32_t usedWidth, uint32_t usedHeight, uint32_t planeWidth,
                 uint32_t planeHeight) {
    for (uint32_t y = 0; y < usedHeight; ++y) {
        uint8_t *row = plane + static_cast<size_t>(y) * planeWidth;
        std::fill(row + usedWidth, row + planeWidth, row[usedWidth - 1]);
    }
    const uint8_t *last = plane + static_cast<size_t>(usedHeight - 1) * planeWidth;
    for (uint32_t y = usedHeight; y < planeHeight; ++y) {
        std::memcpy(plane + static_cast<size_t>(y) * planeWidth, last, planeWidth);
    }
}

}  // namespace

void toPlanes(const PlaneSet &planes, const uint8_t *source, int32_t sourcePitch, uint32_t width,
              uint32_t height) {
    width = std::min(width, planes.yWidth);
    height = std::min(height, planes.yHeight);
    if (width == 0 || height == 0) return;
    auto pixel = [&](uint32_t x, uint32_t y) {
        return source + static_cast<ptrdiff_t>(sourcePitch) * y + 4 * static_cast<size_t>(x);
    };

    for (uint32_t y = 0; y < height; ++y) {
        uint8_t *luma = planes.y + static_cast<size_t>(y) * planes.yWidth;
        uint8_t *alpha = planes.alpha + static_cast<size_t>(y) * planes.yWidth;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t *p = pixel(x, y);
            luma[x] = static_cast<uint8_t>((100 * p[0] + 516 * p[1] + 263 * p[2]) / 1024 + 16);
            alpha[x] = p[3];
        }
    }

    // Chroma per 2x2 block; an odd last column or row stands in for its
    // missing partner.
    const uint32_t chromaWidth = std::min((width + 1) / 2, planes.cWidth);
    const uint32_t chromaHeight = std::min((height + 1) / 2, planes.cHeight);
    for (uint32_t cy = 0; cy < chromaHeight; ++cy) {
        const uint32_t y0 = 2 * cy;
        const uint32_t y1 = std::min(y0 + 1, height - 1);
        uint8_t *cr = planes.cr + static_cast<size_t>(cy) * planes.cWidth;
        uint8_t *cb = planes.cb + static_cast<size_t>(cy) * planes.cWidth;
        for (uint32_t cx = 0; cx < chromaWidth; ++cx) {
            const uint32_t x0 = 2 * cx;
            const uint32_t x1 = std::min(x0 + 1, width - 1);
            int sum[3] = {0, 0, 0};
            for (const uint8_t *p : {pixel(x0, y0), pixel(x1, y0), pixel(x0, y1), pixel(x1, y1)}) {
                for (int b = 0; b < 3; ++b) sum[b] += p[b];
            }
            const int sumB = sum[0], sumG = sum[1], sumR = sum[2];
            cr[cx] = static_cast<uint8_t>((450 * sumR - 377 * sumG - 73 * sumB) / 4096 + 128);
            cb[cx] = static_cast<uint8_t>((450 * sumB - 298 * sumG - 152 * sumR) / 4096 + 128);
        }
    }

    extendPlane(planes.y, width, height, planes.yWidth, planes.yHeight);
    extendPlane(planes.alpha, width, height, planes.yWidth, planes.yHeight);
    if (chromaWidth > 0 && chromaHeight > 0) {
        extendPlane(planes.cr, chromaWidth, chromaHeight, planes.cWidth, planes.cHeight);
        extendPlane(planes.cb, chromaWidth, chromaHeight, planes.cWidth, planes.cHeight);
    }
}

}  // namespace tavi::intake
