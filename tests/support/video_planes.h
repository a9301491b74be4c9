// Planes for the video coder's tests: pictures whose 8x8 blocks are of
// varied kinds (flat, two colours, gradients, edges, fine and coarse noise)
// and references that relate to them block by block as a previous frame
// might (equal, moved, slightly changed, far off).
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace qel::test {

// A picture of width x height (stride width), each 8x8 block of a kind
// chosen at random.
inline std::vector<uint8_t> variedPicture(std::mt19937 &rng, uint32_t width, uint32_t height) {
    std::vector<uint8_t> p(size_t{width} * height);
    std::uniform_int_distribution<int> byte(0, 255);
    for (uint32_t by = 0; by < height / 8; ++by) {
        for (uint32_t bx = 0; bx < width / 8; ++bx) {
            const int kind = static_cast<int>(rng() % 7);
            const int a = byte(rng), b = byte(rng), slope = static_cast<int>(rng() % 9) - 4;
            for (uint32_t y = 0; y < 8; ++y) {
                for (uint32_t x = 0; x < 8; ++x) {
                    int v = a;
                    switch (kind) {
                        case 1:  // two colours
                            v = (x * x + 3 * y) % 7 < 3 ? a : b;
                            break;
                        case 2:  // gradient
                            v = a + slope * static_cast<int>(x + 2 * y);
                            break;
                        case 3:  // edge with a little noise
                            v = (x + y < 7 ? a : b) + static_cast<int>(rng() % 5) - 2;
                            break;
                        case 4:  // noise
                            v = byte(rng);
                            break;
                        case 5:  // nearly flat
                            v = a + static_cast<int>(rng() % 3);
                            break;
                        default:  // flat
                            break;
                    }
                    p[(by * 8 + y) * width + bx * 8 + x] = static_cast<uint8_t>(v);
                }
            }
        }
    }
    return p;
}

// A reference for source: per 8x8 block the same pixels, the source moved
// by a few pixels, slightly changed, changed by -128 (the extreme inter
// difference), or unrelated.
inline std::vector<uint8_t> relatedReference(std::mt19937 &rng, const std::vector<uint8_t> &source,
                                             uint32_t width, uint32_t height) {
    std::vector<uint8_t> r(source.size());
    std::uniform_int_distribution<int> byte(0, 255);
    for (uint32_t by = 0; by < height / 8; ++by) {
        for (uint32_t bx = 0; bx < width / 8; ++bx) {
            const int kind = static_cast<int>(rng() % 6);
            const int dx = static_cast<int>(rng() % 7) - 3, dy = static_cast<int>(rng() % 7) - 3;
            for (uint32_t y = by * 8; y < by * 8 + 8; ++y) {
                for (uint32_t x = bx * 8; x < bx * 8 + 8; ++x) {
                    const int s = source[y * width + x];
                    int v = s;
                    switch (kind) {
                        case 1: {  // moved
                            const int64_t sx = std::clamp<int64_t>(int64_t{x} + dx, 0, width - 1);
                            const int64_t sy = std::clamp<int64_t>(int64_t{y} + dy, 0, height - 1);
                            v = source[sy * width + sx];
                            break;
                        }
                        case 2:  // slightly changed
                            v = s + static_cast<int>(rng() % 7) - 3;
                            break;
                        case 3:
                            v = s + 128;
                            break;
                        case 4:
                            v = byte(rng);
                            break;
                        default:  // equal
                            break;
                    }
                    r[y * width + x] = static_cast<uint8_t>(v);
                }
            }
        }
    }
    return r;
}

// Frame t of a small moving scene: a textured background drifting right, a
// bright square moving down, and a little noise.
inline std::vector<uint8_t> movingScene(uint32_t width, uint32_t height, int t, unsigned seed) {
    std::mt19937 rng(seed * 7919u + static_cast<unsigned>(t));
    std::vector<uint8_t> p(size_t{width} * height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const int u = static_cast<int>(x) - 2 * t;
            int v = 60 + (u * 3 + static_cast<int>(y) * 2) % 90 +
                    ((u / 8 + static_cast<int>(y) / 8) % 2) * 40;
            const int top = 4 + 3 * t;
            if (x >= width / 3 && x < width / 3 + 20 && static_cast<int>(y) >= top &&
                static_cast<int>(y) < top + 20)
                v = 230;
            v += static_cast<int>(rng() % 5) - 2;
            p[y * width + x] = static_cast<uint8_t>(std::clamp(v, 0, 255));
        }
    }
    return p;
}

}  // namespace qel::test
