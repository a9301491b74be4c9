// The picture steps of the intake: colour conversion with its edges,
// downscaling, contrast and smoothing.
#include "intake/picture_steps.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "video/worker_pool.h"

namespace {

using tavi::intake::PlaneSet;

struct Pixel {
    uint8_t b, g, r, a;
};

// A picture of 32-bit pixels, rows packed.
struct Picture {
    uint32_t width, height;
    std::vector<uint8_t> bytes;

    Picture(uint32_t w, uint32_t h, Pixel fill = {0, 0, 0, 255})
        : width(w), height(h), bytes(size_t{w} * h * 4) {
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) set(x, y, fill);
    }
    void set(uint32_t x, uint32_t y, Pixel p) {
        uint8_t *at = &bytes[(size_t{y} * width + x) * 4];
        at[0] = p.b, at[1] = p.g, at[2] = p.r, at[3] = p.a;
    }
    const uint8_t *at(uint32_t x, uint32_t y, uint32_t byte = 0) const {
        return &bytes[(size_t{y} * width + x) * 4 + byte];
    }
    int32_t pitch() const { return static_cast<int32_t>(4 * width); }
};

uint32_t roundUp8(uint32_t v) {
    return (v + 7) & ~7u;
}

// The planes of one picture at their stored sizes.
struct Planes {
    uint32_t yWidth, yHeight, cWidth, cHeight;
    std::vector<uint8_t> y, cr, cb, alpha;

    Planes(uint32_t width, uint32_t height)
        : yWidth(roundUp8(width)),
          yHeight(roundUp8(height)),
          cWidth(roundUp8((width + 1) / 2)),
          cHeight(roundUp8((height + 1) / 2)),
          y(size_t{yWidth} * yHeight, 0xCD),
          cr(size_t{cWidth} * cHeight, 0xCD),
          cb(cr),
          alpha(y) {}

    PlaneSet set() {
        return {y.data(), cr.data(), cb.data(), alpha.data(), yWidth, yHeight, cWidth, cHeight};
    }
    uint8_t Y(uint32_t x, uint32_t row) const { return y[size_t{row} * yWidth + x]; }
    uint8_t A(uint32_t x, uint32_t row) const { return alpha[size_t{row} * yWidth + x]; }
    uint8_t Cr(uint32_t x, uint32_t row) const { return cr[size_t{row} * cWidth + x]; }
    uint8_t Cb(uint32_t x, uint32_t row) const { return cb[size_t{row} * cWidth + x]; }
};

Planes convert(const Picture &picture) {
    Planes planes(picture.width, picture.height);
    tavi::intake::toPlanes(planes.set(), picture.bytes.data(), picture.pitch(), picture.width,
                           picture.height);
    return planes;
}

TEST(ColourConversion, PureColoursGiveTheirLumaAndChroma) {
    struct Case {
        const char *name;
        Pixel pixel;
        uint8_t y, cr, cb, alpha;
    };
    // Cr of blue is -18.2 + 128 and Cb of red -37.9 + 128: divisions truncate
    // toward zero.
    const Case cases[] = {
        {"black", {0, 0, 0, 255}, 16, 128, 128, 255},
        {"white", {255, 255, 255, 255}, 234, 128, 128, 255},
        {"red", {0, 0, 255, 10}, 81, 240, 91, 10},
        {"green", {0, 255, 0, 0}, 144, 35, 54, 0},
        {"blue", {255, 0, 0, 128}, 40, 110, 240, 128},
    };
    for (const Case &c : cases) {
        const Planes planes = convert(Picture(2, 2, c.pixel));
        EXPECT_EQ(planes.Y(1, 1), c.y) << c.name;
        EXPECT_EQ(planes.Cr(0, 0), c.cr) << c.name;
        EXPECT_EQ(planes.Cb(0, 0), c.cb) << c.name;
        EXPECT_EQ(planes.A(0, 1), c.alpha) << c.name;
    }
}

TEST(ColourConversion, OddWidthUsesTheLastColumnTwiceAndRepeatsIt) {
    Picture picture(5, 2);
    picture.set(4, 0, {0, 0, 255, 255});  // red in the last column, top row
    picture.set(4, 1, {0, 0, 255, 7});
    const Planes planes = convert(picture);
    ASSERT_EQ(planes.yWidth, 8u);
    ASSERT_EQ(planes.cWidth, 8u);
    for (uint32_t x = 4; x < 8; ++x) {
        EXPECT_EQ(planes.Y(x, 0), 81) << x;
        EXPECT_EQ(planes.A(x, 1), 7) << x;
    }
    EXPECT_EQ(planes.Y(3, 0), 16);
    // The last chroma block is all red: the red column counts twice.
    for (uint32_t x = 2; x < 8; ++x) {
        EXPECT_EQ(planes.Cr(x, 0), 240) << x;
        EXPECT_EQ(planes.Cb(x, 0), 91) << x;
    }
    EXPECT_EQ(planes.Cr(1, 0), 128);
}

TEST(ColourConversion, HeightSevenRepeatsTheLastRows) {
    Picture picture(2, 7);
    picture.set(0, 6, {255, 255, 255, 255});  // white on the last row
    picture.set(1, 6, {255, 255, 255, 255});
    picture.set(0, 5, {0, 0, 255, 255});  // red just above it
    picture.set(1, 5, {0, 0, 255, 255});
    const Planes planes = convert(picture);
    ASSERT_EQ(planes.yHeight, 8u);
    ASSERT_EQ(planes.cHeight, 8u);
    EXPECT_EQ(planes.Y(0, 5), 81);
    EXPECT_EQ(planes.Y(0, 6), 234);
    EXPECT_EQ(planes.Y(7, 7), 234);  // row 7 repeats row 6, extended to the right
    // Chroma row 2 mixes the red row 5 with row 4; row 3 is row 6 alone (white).
    EXPECT_EQ(planes.Cr(0, 2), (450 * 510 - 0 - 0) / 4096 + 128);
    for (uint32_t row = 3; row < 8; ++row) {
        EXPECT_EQ(planes.Cr(0, row), 128) << row;
        EXPECT_EQ(planes.Cb(5, row), 128) << row;
    }
}

// The blocks of an odd last column and row: the last column stands in for
// the missing one in each of the block's rows, the last row for the missing
// row.
TEST(ColourConversion, OddEdgeBlocksRepeatTheirOwnPixels) {
    Picture picture(3, 3);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 3; ++x)
            picture.set(
                x, y,
                {static_cast<uint8_t>(30 * x + 70 * y), static_cast<uint8_t>(200 - 40 * x - 20 * y),
                 static_cast<uint8_t>(60 * y + 25 * x + 10), 255});
    const Planes planes = convert(picture);
    struct Block {
        uint32_t cx, cy;
        uint32_t x[4], y[4];  // its four pixels
    };
    const Block blocks[] = {
        {1, 0, {2, 2, 2, 2}, {0, 0, 1, 1}},
        {0, 1, {0, 1, 0, 1}, {2, 2, 2, 2}},
        {1, 1, {2, 2, 2, 2}, {2, 2, 2, 2}},
    };
    for (const Block &b : blocks) {
        int sum[3] = {};
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 3; ++c) sum[c] += *picture.at(b.x[i], b.y[i], c);
        EXPECT_EQ(planes.Cr(b.cx, b.cy), (450 * sum[2] - 377 * sum[1] - 73 * sum[0]) / 4096 + 128)
            << b.cx << "," << b.cy;
        EXPECT_EQ(planes.Cb(b.cx, b.cy), (450 * sum[0] - 298 * sum[1] - 152 * sum[2]) / 4096 + 128)
            << b.cx << "," << b.cy;
    }
}

TEST(ColourConversion, EmptyPictureLeavesThePlanesAlone) {
    Planes planes(0, 0);
    std::array<uint8_t, 4> pixel{};
    tavi::intake::toPlanes(planes.set(), pixel.data(), 4, 0, 0);  // must not touch anything
    SUCCEED();
}

// Bands of rows on 1, 2 and 3 threads with the processor's kernels give the
// planes of one band with the plain kernels: odd sizes, a bottom-up picture,
// planes smaller than the picture, one pixel wide or one row high.
TEST(ColourConversion, BandsOnThreadsGiveThePlainKernelsPlanes) {
    struct Case {
        uint32_t width, height;
        bool bottomUp;
        uint32_t planeWidth, planeHeight;  // of the picture's size when 0
    };
    const Case cases[] = {
        {641, 613, false, 0, 0},     {641, 613, true, 0, 0},  {1280, 97, true, 0, 0},
        {645, 411, false, 600, 400}, {1, 70001, false, 0, 0}, {37, 1, true, 0, 0},
    };
    std::mt19937 rng(5);
    for (const Case &c : cases) {
        Picture picture(c.width, c.height);
        for (uint8_t &b : picture.bytes)
            b = static_cast<uint8_t>(rng() % 3 ? rng() : rng() % 2 * 255);
        const uint8_t *source = c.bottomUp ? picture.at(0, c.height - 1) : picture.at(0, 0);
        const int32_t pitch = c.bottomUp ? -picture.pitch() : picture.pitch();
        const uint32_t planeWidth = c.planeWidth ? c.planeWidth : c.width;
        const uint32_t planeHeight = c.planeHeight ? c.planeHeight : c.height;
        Planes plain(planeWidth, planeHeight);
        tavi::intake::toPlanes(plain.set(), source, pitch, c.width, c.height, nullptr,
                               tavi::codec::SimdLevel::kScalar);
        for (uint32_t threads : {1u, 2u, 3u}) {
            tavi::video::WorkerPool pool(threads);
            Planes banded(planeWidth, planeHeight);
            tavi::intake::toPlanes(banded.set(), source, pitch, c.width, c.height, &pool);
            SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", " << threads
                                            << " threads" << (c.bottomUp ? ", bottom-up" : ""));
            EXPECT_EQ(plain.y, banded.y);
            EXPECT_EQ(plain.cr, banded.cr);
            EXPECT_EQ(plain.cb, banded.cb);
            EXPECT_EQ(plain.alpha, banded.alpha);
        }
    }
}

TEST(Downscale, AveragesEveryByteOfThePixelsThatMeet) {
    // Source 4x4; byte value = 10 * x + 40 * y + channel, alpha = 255 - that.
    Picture source(4, 4);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x) {
            const auto v = static_cast<uint8_t>(10 * x + 40 * y);
            source.set(x, y,
                       {v, static_cast<uint8_t>(v + 1), static_cast<uint8_t>(v + 3),
                        static_cast<uint8_t>(255 - v)});
        }
    struct Case {
        uint32_t mode, width, height;
        uint32_t x, y;        // output pixel checked
        uint8_t blue, alpha;  // its blue and alpha bytes
    };
    const Case cases[] = {
        {1, 4, 2, 1, 1, (90 + 130) / 2, (165 + 125) / 2},
        {2, 4, 2, 3, 0, (30 + 70) / 2, (225 + 185) / 2},
        {3, 2, 4, 1, 2, (100 + 110) / 2, (155 + 145) / 2},  // 105 and 150
        {4, 2, 2, 1, 1, (100 + 110 + 140 + 150) / 4, (155 + 145 + 115 + 105) / 4},
        {5, 2, 2, 0, 0, (0 + 10 + 40 + 50) / 4, (255 + 245 + 215 + 205) / 4},
        {3, 2, 4, 0, 0, (0 + 10) / 2, (255 + 245) / 2},  // 5 and 250
    };
    for (const Case &c : cases) {
        Picture out(c.width, c.height, {1, 1, 1, 1});
        tavi::intake::downscale(out.bytes.data(), source.bytes.data(), source.pitch(), c.width,
                                c.height, c.mode);
        EXPECT_EQ(*out.at(c.x, c.y, 0), c.blue) << "mode " << c.mode;
        EXPECT_EQ(*out.at(c.x, c.y, 3), c.alpha) << "mode " << c.mode;
    }
    // Odd sums truncate: 5 and 6 under mode 3 give 5.
    Picture odd(2, 1, {5, 5, 5, 5});
    odd.set(1, 0, {6, 6, 6, 6});
    Picture out(1, 1);
    tavi::intake::downscale(out.bytes.data(), odd.bytes.data(), odd.pitch(), 1, 1, 3);
    EXPECT_EQ(*out.at(0, 0, 2), 5);
}

TEST(Downscale, FollowsANegativePitch) {
    // A bottom-up picture: the first row handed over is the last in memory,
    // the second row lies one pitch before it.
    Picture source(1, 2, {100, 100, 100, 100});
    source.set(0, 1, {200, 200, 200, 200});
    Picture out(1, 1);
    tavi::intake::downscale(out.bytes.data(), source.at(0, 1), -source.pitch(), 1, 1, 1);
    EXPECT_EQ(*out.at(0, 0, 1), 150);
}

TEST(Contrast, StretchesColourAndKeepsAlpha) {
    Picture source(256, 1);
    for (uint32_t v = 0; v < 256; ++v) {
        const auto b = static_cast<uint8_t>(v);
        source.set(v, 0, {b, b, b, static_cast<uint8_t>(255 - v)});
    }
    Picture out(256, 1);
    tavi::intake::contrast(out.bytes.data(), source.bytes.data(), source.pitch(), 256, 1, 127);
    for (uint32_t v = 0; v < 256; ++v) {
        const uint8_t expected = v <= 127 ? 0 : 255;
        ASSERT_EQ(*out.at(v, 0, 0), expected) << v;
        ASSERT_EQ(*out.at(v, 0, 2), expected) << v;
        ASSERT_EQ(*out.at(v, 0, 3), 255 - v) << v;
    }
    tavi::intake::contrast(out.bytes.data(), source.bytes.data(), source.pitch(), 256, 1, 10);
    EXPECT_EQ(*out.at(10, 0, 1), 0);
    EXPECT_EQ(*out.at(11, 0, 1), 1);    // 1 x 255 / 235
    EXPECT_EQ(*out.at(100, 0, 1), 97);  // 90 x 255 / 235 = 97.7
    EXPECT_EQ(*out.at(244, 0, 1), 253);
    EXPECT_EQ(*out.at(245, 0, 1), 255);
}

Picture smoothed(const Picture &source, uint32_t strength) {
    Picture out(source.width, source.height);
    tavi::intake::smooth(out.bytes.data(), source.bytes.data(), source.pitch(), source.width,
                         source.height, strength);
    return out;
}

TEST(Smooth, StrengthSixteenSpreadsADot) {
    Picture source(5, 5, {0, 0, 0, 77});
    source.set(2, 2, {255, 255, 255, 200});
    const Picture out = smoothed(source, 16);
    EXPECT_EQ(*out.at(2, 2), 19);  // 255 / 13
    EXPECT_EQ(*out.at(1, 2), 39);  // 2 x 255 / 13
    EXPECT_EQ(*out.at(2, 3, 2), 39);
    EXPECT_EQ(*out.at(1, 1, 1), 19);  // diagonal: 1 x 255 / 13
    EXPECT_EQ(*out.at(0, 2), 0);
    EXPECT_EQ(*out.at(2, 2, 3), 200);  // alpha copied
    EXPECT_EQ(*out.at(0, 0, 3), 77);
}

TEST(Smooth, EdgesReuseTheNearestRowAndColumn) {
    // A dot in the top-left corner counts for the rows above and the column
    // to its left: weights 1 + 2 + 2 + w = 6 of 13 at strength 16.
    Picture source(4, 3);
    source.set(0, 0, {255, 255, 255, 255});
    const Picture out = smoothed(source, 16);
    EXPECT_EQ(*out.at(0, 0), 6 * 255 / 13);
    EXPECT_EQ(*out.at(1, 0), 3 * 255 / 13);  // 2 from the side, 1 from the row above
    EXPECT_EQ(*out.at(0, 1), 3 * 255 / 13);  // 2 from above, 1 from the column left
    // Strength 1: w = 288, divisor 300.
    const Picture gentle = smoothed(source, 1);
    EXPECT_EQ(*gentle.at(0, 0), (1 + 2 + 2 + 288) * 255 / 300);
}

TEST(Smooth, APictureOnePixelWideUsesItsOwnColumnOnBothSides) {
    Picture source(1, 5);
    source.set(0, 2, {255, 255, 255, 255});
    const Picture out = smoothed(source, 16);
    EXPECT_EQ(*out.at(0, 2), (2 + 2 + 1) * 255 / 13);  // w + both sides
    EXPECT_EQ(*out.at(0, 1), (1 + 2 + 1) * 255 / 13);  // the row below, all three columns
    EXPECT_EQ(*out.at(0, 0), 0);
}

}  // namespace
