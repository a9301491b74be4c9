// The steps a host's picture goes through on its way into the frame queue.
// Pictures are 32-bit pixels (blue, green, red, alpha); a source's rows start
// sourcePitch bytes apart (a signed distance), a destination's rows follow one
// another (4 x width bytes). width and height are those of the destination.
#pragma once

#include <cstdint>

#include "codec/simd_level.h"
#include "tavimake.h"

namespace tavi::video {
class WorkerPool;
}

namespace tavi::intake {

// Halves the picture: modes 1 and 2 in height, 3 in width, 4 and 5 in both,
// averaging every byte of the pixels that meet (sums truncated).
void downscale(uint8_t *destination, const uint8_t *source, int32_t sourcePitch, uint32_t width,
               uint32_t height, uint32_t mode);

// Stretches blue, green and red by level (1 to 127): values up to level become
// 0, values from 255 - level become 255, the rest spread between. Alpha is
// copied.
void contrast(uint8_t *destination, const uint8_t *source, int32_t sourcePitch, uint32_t width,
              uint32_t height, uint32_t level);

// 3x3 smoothing of blue, green and red with weights 1 2 1 / 2 w 2 / 1 2 1, w
// falling from 288 at strength 1 to 1 at strength 16; missing neighbours at
// the picture's edges are the nearest row or column (a picture one pixel wide
// uses its own column on both sides). Alpha is copied.
void smooth(uint8_t *destination, const uint8_t *source, int32_t sourcePitch, uint32_t width,
            uint32_t height, uint32_t strength);

// The four planes of one queue slot and their stored sizes.
struct PlaneSet {
    uint8_t *y;
    uint8_t *cr;
    uint8_t *cb;
    uint8_t *alpha;
    uint32_t yWidth, yHeight;  // Y and alpha
    uint32_t cWidth, cHeight;  // Cr and Cb
};

// Converts the picture to luma per pixel, the two chroma values per 2x2 block
// and the alpha bytes, then repeats the last column and row of each plane out
// to the plane's stored size. The rows go in bands to the threads of
// workers (null: all on the calling thread); level chooses the kernels
// (colour_kernels.h). Neither changes a byte.
void toPlanes(const PlaneSet &planes, const uint8_t *source, int32_t sourcePitch, uint32_t width,
              uint32_t height, video::WorkerPool *workers = nullptr,
              codec::SimdLevel level = codec::simdLevel());

// Records the frame just converted into queue slot queuedCount: its targets
// and whether it is a key frame (asked for, forced by the key interval, or the
// file's first frame), and starts a compression pass when the queue is full or
// the last declared frame has come.
void enqueue(TaviMakeSession &session, uint32_t rate, uint32_t peak, uint32_t key);

}  // namespace tavi::intake
