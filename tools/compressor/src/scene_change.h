// Scene changes for /j: a frame whose brightness differs from the previous
// frame's by at least the threshold on average (0 to 255, measured on every
// fourth pixel of every fourth row) asks for a key frame.
#pragma once

#include <cstdint>
#include <vector>

namespace qel::compressor {

class SceneChange {
public:
    explicit SceneChange(uint32_t threshold) : threshold_(threshold) {}
    // pixels: blue, green, red, alpha; rows pitch bytes apart. The first
    // frame is never a change.
    bool isChange(const uint8_t *pixels, int32_t pitch, uint32_t width, uint32_t height);

private:
    uint32_t threshold_;
    std::vector<uint8_t> previous_;
};

}  // namespace qel::compressor
