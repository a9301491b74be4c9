// When frames start: frame f of a file at num/den frames per second starts
// f * den / num seconds after the first, in whole microseconds (rounded
// down), so that no error builds up over a long file.
#pragma once

#include <cstdint>

namespace qel::player {

struct FrameRate {
    uint32_t num = 25;
    uint32_t den = 1;
};

inline int64_t FrameStart(uint64_t frame, FrameRate rate) {
    const unsigned __int128 micros = (unsigned __int128)frame * rate.den * 1000000u;
    return int64_t(micros / rate.num);
}

inline int64_t FrameDuration(uint64_t frame, FrameRate rate) {
    return FrameStart(frame + 1, rate) - FrameStart(frame, rate);
}

}  // namespace qel::player
