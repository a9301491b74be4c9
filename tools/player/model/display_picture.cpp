/*
 * Builds the BGRA frames the player shows from the decoder's pixels. layoutOf maps each
 * PictureMode to repeat factors and interlacing. DisplaySize uses those factors for the shown
 * size, MakeDisplayPicture fills a picture of that size, and BlackPicture gives a black one of the
 * same size.
 */
#include "display_picture.h"

#include <cstring>

namespace qel::player {
namespace {

struct Layout {
    uint32_t xScale, yScale;  // repeats of each stored column and row
    bool blankOddRows;        // interlaced: every second row shown black
};

Layout layoutOf(PictureMode mode) {
    switch (mode) {
        case PictureMode::HeightDoubled:
            return {1, 2, false};
        case PictureMode::HeightInterlaced:
            return {1, 2, true};
        case PictureMode::WidthDoubled:
            return {2, 1, false};
        case PictureMode::BothDoubled:
            return {2, 2, false};
        case PictureMode::BothInterlaced:
            return {2, 2, true};
        case PictureMode::Interlaced1x:
            return {1, 1, true};
        case PictureMode::AsCompressed:
        case PictureMode::NoScaling:
            break;
    }
    // AsCompressed and NoScaling repeat nothing; the callers here treat AsCompressed separately
    // before they use this layout.
    return {1, 1, false};
}

// How many decoded columns and rows make one stored one.
uint32_t stepOf(uint32_t decoded, uint32_t stored) {
    // Example: stored 160 and decoded 320 give 2, so every second decoded column is taken; decoded
    // 240 gives 1.
    return stored != 0 && decoded >= 2 * stored ? 2 : 1;
}

void makeGray(Picture &p) {
    for (size_t i = 0; i + 3 < p.bgra.size(); i += 4) {
        const uint32_t b = p.bgra[i], g = p.bgra[i + 1], r = p.bgra[i + 2];
        // The weights add up to 256, so the shift divides by 256 and the 128 rounds: white stays
        // 255.
        const uint8_t y = uint8_t((77 * r + 150 * g + 29 * b + 128) >> 8);
        p.bgra[i] = p.bgra[i + 1] = p.bgra[i + 2] = y;
    }
}

}  // namespace

void DisplaySize(const PictureGeometry &g, PictureMode mode, uint32_t &width, uint32_t &height) {
    if (mode == PictureMode::AsCompressed) {
        width = g.pictureWidth;
        height = g.pictureHeight;
        return;
    }
    const Layout layout = layoutOf(mode);
    width = g.storedWidth * layout.xScale;
    height = g.storedHeight * layout.yScale;
}

void MakeDisplayPicture(const uint8_t *pixels, const PictureGeometry &g, PictureMode mode,
                        bool grayscale, Picture &out) {
    DisplaySize(g, mode, out.width, out.height);
    // Zeroed first, so rows skipped for interlacing come out black once alpha is set below.
    out.bgra.assign(size_t(out.width) * out.height * 4, 0);
    if (mode == PictureMode::AsCompressed) {
        std::memcpy(out.bgra.data(), pixels, out.bgra.size());
    } else {
        const Layout layout = layoutOf(mode);
        const uint32_t xStep = stepOf(g.pictureWidth, g.storedWidth);
        const uint32_t yStep = stepOf(g.pictureHeight, g.storedHeight);
        for (uint32_t y = 0; y < out.height; ++y) {
            uint8_t *row = out.bgra.data() + size_t(y) * out.width * 4;
            if (layout.blankOddRows && (y & 1)) continue;
            // Example: BothDoubled with 160x120 stored and 320x240 decoded. Shown row 5 comes from
            // stored row 2, which is decoded row 4; shown column 7 comes from decoded column 6.
            const uint8_t *source = pixels + size_t(y / layout.yScale) * yStep * g.pictureWidth * 4;
            for (uint32_t x = 0; x < out.width; ++x)
                std::memcpy(row + size_t(x) * 4, source + size_t(x / layout.xScale) * xStep * 4, 4);
        }
    }
    for (size_t i = 3; i < out.bgra.size(); i += 4) out.bgra[i] = 255;
    if (grayscale) makeGray(out);
}

Picture BlackPicture(const PictureGeometry &g, PictureMode mode) {
    Picture p;
    DisplaySize(g, mode, p.width, p.height);
    p.bgra.assign(size_t(p.width) * p.height * 4, 0);
    for (size_t i = 3; i < p.bgra.size(); i += 4) p.bgra[i] = 255;
    return p;
}

}  // namespace qel::player
