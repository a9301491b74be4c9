// The planes a file carries and their sizes, in the order Y, Cr, Cb, alpha:
// Y always, Cr and Cb unless the file is grayscale, alpha when it has one.
#pragma once

#include <cstdint>

#include "tavimake.h"

namespace tavi::driver {

constexpr int kPlaneCount = 4;

struct CarriedPlanes {
    bool present[kPlaneCount] = {};
    uint64_t bytes[kPlaneCount] = {};  // yWidth x yHeight, or cWidth x cHeight for Cr and Cb
};

inline CarriedPlanes carriedPlanes(const TaviMakeSession &session) {
    const bool gray = (session.videoFlags & TAVI_FLAG_GRAYSCALE) != 0;
    const bool alpha = (session.videoFlags & TAVI_FLAG_ALPHA) != 0;
    const uint64_t luma = uint64_t{session.yWidth} * session.yHeight;
    const uint64_t chroma = uint64_t{session.cWidth} * session.cHeight;
    return {{true, !gray, !gray, alpha}, {luma, chroma, chroma, luma}};
}

// The four source planes of queue slot `slot`.
inline void slotPlanes(const TaviMakeSession &session, uint32_t slot, uint8_t *(&planes)[4]) {
    planes[0] = session.yQueue[slot];
    planes[1] = session.crQueue[slot];
    planes[2] = session.cbQueue[slot];
    planes[3] = session.alphaQueue[slot];
}

}  // namespace tavi::driver
