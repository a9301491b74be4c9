// The shown picture for each scaling choice of /a and grayscale: stored
// rows and columns doubled or left black as the choice says.
#include <gtest/gtest.h>

#include "display_picture.h"

namespace qel::player {
namespace {

// A decoded picture of 2x4 whose file halved the height (stored 2x2): rows
// 0 and 1, and 2 and 3, are equal. Pixel values name stored row and column.
std::vector<uint8_t> Decoded() {
    std::vector<uint8_t> p;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) p.insert(p.end(), {uint8_t(10 * (y / 2) + x), 0, 0, 9});
    return p;
}

// The blue byte of every shown pixel (black rows give 0); alpha is 255.
std::vector<int> Shown(const Picture &p) {
    std::vector<int> values;
    for (size_t i = 0; i < p.bgra.size(); i += 4) {
        EXPECT_EQ(p.bgra[i + 3], 255);
        values.push_back(p.bgra[i]);
    }
    return values;
}

TEST(DisplayPicture, EachScalingChoiceLaysOutTheStoredPicture) {
    const PictureGeometry g{2, 2, 2, 4};
    const std::vector<uint8_t> decoded = Decoded();
    const struct {
        PictureMode mode;
        uint32_t width, height;
        std::vector<int> values;  // row by row
    } cases[] = {
        {PictureMode::AsCompressed, 2, 4, {0, 1, 0, 1, 10, 11, 10, 11}},
        {PictureMode::NoScaling, 2, 2, {0, 1, 10, 11}},
        {PictureMode::HeightDoubled, 2, 4, {0, 1, 0, 1, 10, 11, 10, 11}},
        {PictureMode::HeightInterlaced, 2, 4, {0, 1, 0, 0, 10, 11, 0, 0}},
        {PictureMode::WidthDoubled, 4, 2, {0, 0, 1, 1, 10, 10, 11, 11}},
        {PictureMode::BothDoubled, 4, 4, {0, 0, 1, 1, 0, 0, 1, 1, 10, 10, 11, 11, 10, 10, 11, 11}},
        {PictureMode::BothInterlaced, 4, 4, {0, 0, 1, 1, 0, 0, 0, 0, 10, 10, 11, 11, 0, 0, 0, 0}},
        {PictureMode::Interlaced1x, 2, 2, {0, 1, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.mode));
        Picture p;
        MakeDisplayPicture(decoded.data(), g, c.mode, false, p);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(Shown(p), c.values);
        uint32_t w = 0, h = 0;
        DisplaySize(g, c.mode, w, h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

TEST(DisplayPicture, GrayscaleWeighsTheColours) {
    const std::vector<uint8_t> pixels = {0, 0, 255, 7, 0, 255, 0, 7, 255, 0, 0, 7, 90, 90, 90, 7};
    Picture p;
    MakeDisplayPicture(pixels.data(), {4, 1, 4, 1}, PictureMode::AsCompressed, true, p);
    const std::vector<uint8_t> expected = {77, 77, 77, 255, 149, 149, 149, 255,
                                           29, 29, 29, 255, 90,  90,  90,  255};
    EXPECT_EQ(p.bgra, expected);
}

}  // namespace
}  // namespace qel::player
