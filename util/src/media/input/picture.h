// A picture as the media input hands it on: 32-bit pixels in the order blue,
// green, red, alpha, rows top first and 4 x width bytes apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qel::media::input {

// The largest picture any reader takes on: each side at most kMaxSide and
// kMaxPixels pixels in all (256 MiB of pixels). A file that claims more is
// refused before anything is allocated for it.
inline constexpr uint32_t kMaxSide = 16384;
inline constexpr uint64_t kMaxPixels = uint64_t{1} << 26;

struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bgra;

    void resize(uint32_t w, uint32_t h) {
        width = w;
        height = h;
        bgra.assign(size_t(w) * h * 4, 0);
    }
    uint8_t *row(uint32_t y) { return bgra.data() + size_t(y) * width * 4; }
    const uint8_t *row(uint32_t y) const { return bgra.data() + size_t(y) * width * 4; }
};

// True for a size a reader may allocate; otherwise false with a reason.
bool pictureSizeAllowed(uint64_t width, uint64_t height, std::string &error);

// "640x480".
std::string sizeText(uint32_t width, uint32_t height);

}  // namespace qel::media::input
