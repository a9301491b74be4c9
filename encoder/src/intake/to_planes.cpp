#include <algorithm>
#include <cstddef>
#include <cstring>

#include "intake/colour_kernels.h"
#include "intake/picture_steps.h"
#include "video/work_bands.h"

namespace tavi::intake {

namespace {

// Bands of fewer pixels are not worth a thread.
constexpr uint32_t kBandPixels = 1 << 15;

// Repeats the row's last used value out to the plane's width.
void extendRight(uint8_t *row, uint32_t usedWidth, uint32_t planeWidth) {
    std::fill(row + usedWidth, row + planeWidth, row[usedWidth - 1]);
}

// Repeats the last used row down to the plane's height.
void extendDown(uint8_t *plane, uint32_t usedHeight, uint32_t planeWidth, uint32_t planeHeight) {
    const uint8_t *last = plane + static_cast<size_t>(usedHeight - 1) * planeWidth;
    for (uint32_t y = usedHeight; y < planeHeight; ++y)
        std::memcpy(plane + static_cast<size_t>(y) * planeWidth, last, planeWidth);
}

}  // namespace

void toPlanes(const PlaneSet &planes, const uint8_t *source, int32_t sourcePitch, uint32_t width,
              uint32_t height, video::WorkerPool *workers, codec::SimdLevel level) {
    width = std::min(width, planes.yWidth);
    height = std::min(height, planes.yHeight);
    if (width == 0 || height == 0) return;
    const ColourKernels &kernels = colourKernels(level);
    auto row = [&](uint32_t y) { return source + static_cast<ptrdiff_t>(sourcePitch) * y; };

    // Chroma per 2x2 block; an odd last column or row stands in for its
    // missing partner.
    const uint32_t chromaWidth = std::min((width + 1) / 2, planes.cWidth);
    const uint32_t chromaHeight = chromaWidth > 0 ? std::min((height + 1) / 2, planes.cHeight) : 0;
    const uint32_t pairs = std::min(chromaWidth, width / 2);  // blocks of two columns

    // The rows go to the threads in bands of an even number of rows, so that
    // each chroma row is made in one band; the bottom edges wait for all.
    const video::Bands bands(workers, height, 2, std::max<uint32_t>(2, kBandPixels / width));
    bands.run([&](uint32_t, uint64_t first, uint64_t end) {
        for (auto y = static_cast<uint32_t>(first); y < end; ++y) {
            uint8_t *luma = planes.y + static_cast<size_t>(y) * planes.yWidth;
            uint8_t *alpha = planes.alpha + static_cast<size_t>(y) * planes.yWidth;
            kernels.lumaRow(row(y), width, luma, alpha);
            extendRight(luma, width, planes.yWidth);
            extendRight(alpha, width, planes.yWidth);
        }
        const auto chromaEnd = std::min(static_cast<uint32_t>(end + 1) / 2, chromaHeight);
        for (auto cy = static_cast<uint32_t>(first / 2); cy < chromaEnd; ++cy) {
            const uint8_t *upper = row(2 * cy);
            const uint8_t *lower = row(std::min(2 * cy + 1, height - 1));
            uint8_t *cr = planes.cr + static_cast<size_t>(cy) * planes.cWidth;
            uint8_t *cb = planes.cb + static_cast<size_t>(cy) * planes.cWidth;
            kernels.chromaRow(upper, lower, pairs, cr, cb);
            if (pairs < chromaWidth) {
                const uint8_t *u = upper + 4 * static_cast<size_t>(width - 1);
                const uint8_t *l = lower + 4 * static_cast<size_t>(width - 1);
                chromaOf(u, u, l, l, cr[pairs], cb[pairs]);
            }
            extendRight(cr, chromaWidth, planes.cWidth);
            extendRight(cb, chromaWidth, planes.cWidth);
        }
    });

    extendDown(planes.y, height, planes.yWidth, planes.yHeight);
    extendDown(planes.alpha, height, planes.yWidth, planes.yHeight);
    if (chromaHeight > 0) {
        extendDown(planes.cr, chromaHeight, planes.cWidth, planes.cHeight);
        extendDown(planes.cb, chromaHeight, planes.cWidth, planes.cHeight);
    }
}

}  // namespace tavi::intake
