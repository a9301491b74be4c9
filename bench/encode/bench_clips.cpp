/*
 * Draws synthetic frames for encoder benchmarks into 4-byte pixels in blue, green, red, alpha
 * order: a camera panning over a procedural stone texture, a desktop with windows and pseudo-text,
 * or the demo clip. Every pattern is derived from hash2 of coordinates and frame numbers, so a
 * given frame comes out the same on each call. drawBenchFrame fills the buffer with 255, lets the
 * chosen kind draw the colour, and, when asked, then overwrites byte 3 of each pixel with a moving
 * disc over a ramp. The camera texture is built once, on first use.
 */
#include "bench_clips.h"

#include <algorithm>
#include <cmath>

#include "demo_clip.h"

namespace bench {
namespace {

// Mixes the two coordinates into 32 bits with multiplies and xor-shifts; equal inputs always give
// equal outputs, which is what makes every pattern here repeatable.
uint32_t hash2(uint32_t x, uint32_t y) {
    uint32_t h = x * 0x9E3779B1u ^ (y + 0x632BE5ABu) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    return h ^ (h >> 15);
}

uint8_t clampByte(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// Only the three colour bytes are written, so alpha keeps whatever the buffer already held.
void put(uint8_t *p, int blue, int green, int red) {
    p[0] = clampByte(blue);
    p[1] = clampByte(green);
    p[2] = clampByte(red);
}

// ---- camera: a tileable texture of stones, grain and shading -------------

constexpr int kTextureSide = 1024;  // power of two: coordinates wrap with a mask
constexpr int kTextureMask = kTextureSide - 1;

// Value noise of one octave with cells of `cell` texels, wrapping.
double valueNoise(int x, int y, int cell, uint32_t seed) {
    // cells is the lattice size across the texture, and i % cells wraps the lattice so the noise
    // tiles; this needs cell to divide 1024, as the powers of two passed by fractalNoise do.
    const int cells = kTextureSide / cell;
    const int cx = x / cell, cy = y / cell;
    const double fx = double(x % cell) / cell, fy = double(y % cell) / cell;
    const auto at = [&](int i, int j) {
        // Each lattice value is 10 hash bits scaled to 0..1, and the seed shifts i so different
        // octaves and layers differ.
        return (hash2(static_cast<uint32_t>((i % cells) + seed * 7919u),
                      static_cast<uint32_t>(j % cells)) &
                1023) /
               1023.0;
    };
    // The smoothstep weights 3f² - 2f³ flatten the blend at lattice points: fx 0.5 gives 0.5, and
    // fx 0.25 gives 0.15625.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top = at(cx, cy) + (at(cx + 1, cy) - at(cx, cy)) * sx;
    const double bottom = at(cx, cy + 1) + (at(cx + 1, cy + 1) - at(cx, cy + 1)) * sx;
    return top + (bottom - top) * sy;
}

double fractalNoise(int x, int y, uint32_t seed) {
    double sum = 0, amplitude = 0.5;
    // Seven octaves, with cells of 128 down to 2 texels, each weighted 0.6 times the previous one.
    for (int cell = 128; cell >= 2; cell /= 2, amplitude *= 0.6)
        sum += amplitude * valueNoise(x, y, cell, seed + static_cast<uint32_t>(cell));
    return sum;  // about 0..1.2
}

// Stones: cells of 64 texels with a jittered centre each; the distance to
// the nearest and second-nearest centre gives the stone body and the mortar.
struct StoneHit {
    double edge;  // second - nearest distance; small near the mortar
    uint32_t id;
};

StoneHit stoneAt(int x, int y) {
    constexpr int kCell = 64, kCells = kTextureSide / kCell;
    const int cx = x / kCell, cy = y / kCell;
    double nearest = 1e9, second = 1e9;
    uint32_t id = 0;
    // Compares the centres of the texel's own cell and its eight neighbours.
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const int gx = cx + i, gy = cy + j;
            // Adding kCells before % maps a neighbour index of -1 to 15, so the stones tile with
            // the texture.
            const uint32_t key = hash2(static_cast<uint32_t>((gx + kCells) % kCells),
                                       static_cast<uint32_t>((gy + kCells) % kCells));
            // The low 6 bits of the key jitter x and bits 8..13 jitter y, each by 0..63; the
            // unwrapped gx and gy keep distances continuous across the texture seam.
            const double px = gx * kCell + (key & 63), py = gy * kCell + ((key >> 8) & 63);
            const double d = std::hypot(px - x, py - y);
            if (d < nearest) {
                second = nearest;
                nearest = d;
                // The id is the hash of the nearest centre, so every texel of one stone shares the
                // same tint.
                id = key;
            } else if (d < second) {
                second = d;
            }
        }
    }
    return {second - nearest, id};
}

struct Texture {
    std::vector<uint8_t> rgb;  // red, green, blue per texel
    Texture() : rgb(size_t{kTextureSide} * kTextureSide * 3) {
        for (int y = 0; y < kTextureSide; ++y) {
            for (int x = 0; x < kTextureSide; ++x) {
                const StoneHit stone = stoneAt(x, y);
                const double grain = fractalNoise(x, y, 1);
                const double light = fractalNoise(x, y, 2);
                // Along the dividing lines mortar is 0 and rises to 1 at an edge of 6 texels, so
                // shade drops to 0.35 of its value on the lines.
                const double mortar = std::clamp(stone.edge / 6.0, 0.0, 1.0);
                const int tint = static_cast<int>(stone.id >> 20 & 63);
                const double shade = (0.55 + 0.5 * light) * (0.35 + 0.65 * mortar);
                // Grain is centred on 0.6, near the middle of fractalNoise's range, to give a
                // detail of roughly ±50.
                const double fine = (grain - 0.6) * 90;
                uint8_t *p = &rgb[(size_t(y) * kTextureSide + x) * 3];
                p[0] = clampByte(static_cast<int>((150 + tint) * shade + fine));
                p[1] = clampByte(static_cast<int>((130 + tint / 2) * shade + fine));
                p[2] = clampByte(static_cast<int>((100 + (stone.id >> 26)) * shade + fine * 0.8));
            }
        }
    }
};

const Texture &texture() {
    static const Texture t;
    return t;
}

void drawCamera(std::vector<uint8_t> &pixels, uint32_t width, uint32_t height, uint32_t frame) {
    const std::vector<uint8_t> &tex = texture().rgb;
    const double t = frame / 25.0;
    // Pan of about 2.3 and 1.1 texels per frame with a slow wobble and zoom.
    const double centreX = 300 + 2.3 * frame + 6 * std::sin(t * 1.7);
    const double centreY = 200 + 1.1 * frame + 4 * std::cos(t * 1.1);
    const double scale = 0.8 * (1 + 0.06 * std::sin(t * 0.7));
    // Positions are 16.16 fixed point, and step is the number of texels per output pixel times
    // 65536; scale 0.8 gives 52429.
    const int64_t step = std::llround(scale * 65536);
    // left and top are chosen so that the middle of the output frame lands on centreX, centreY in
    // the texture.
    const int64_t left = std::llround((centreX - width / 2.0 * scale) * 65536);
    const int64_t top = std::llround((centreY - height / 2.0 * scale) * 65536);
    for (uint32_t y = 0; y < height; ++y) {
        const int64_t sy = top + int64_t{y} * step;
        // Masking the integer part wraps the texture, and y1 wraps from 1023 to 0; fy keeps the
        // fraction's top 8 bits, 0..255.
        const int y0 = static_cast<int>(sy >> 16) & kTextureMask, y1 = (y0 + 1) & kTextureMask;
        const int fy = static_cast<int>(sy & 0xFFFF) >> 8;
        for (uint32_t x = 0; x < width; ++x) {
            const int64_t sx = left + int64_t{x} * step;
            const int x0 = static_cast<int>(sx >> 16) & kTextureMask, x1 = (x0 + 1) & kTextureMask;
            const int fx = static_cast<int>(sx & 0xFFFF) >> 8;
            const uint8_t *a = &tex[(size_t(y0) * kTextureSide + x0) * 3];
            const uint8_t *b = &tex[(size_t(y0) * kTextureSide + x1) * 3];
            const uint8_t *c = &tex[(size_t(y1) * kTextureSide + x0) * 3];
            const uint8_t *d = &tex[(size_t(y1) * kTextureSide + x1) * 3];
            uint8_t *p = &pixels[(size_t(y) * width + x) * 4];
            int channel[3];
            for (int k = 0; k < 3; ++k) {
                const int upper = a[k] * (256 - fx) + b[k] * fx;
                const int lower = c[k] * (256 - fx) + d[k] * fx;
                // The row blends sum to weight 256 and the column blend to weight 65536, and
                // +32768 rounds before the shift; a = 100, b = 200 and fx = 128 give upper =
                // 38400, which is 150 × 256.
                channel[k] = (upper * (256 - fy) + lower * fy + 32768) >> 16;
            }
            // Texels are stored red first, so the channels are reversed into put's blue, green,
            // red order.
            put(p, channel[2], channel[1], channel[0]);
        }
    }
}

// ---- screen: flat areas and text-like detail -----------------------------

constexpr int kGlyphWidth = 6, kGlyphHeight = 10;

// Row `row` (0..6) of a 5x7 glyph: a fixed random shape per character.
unsigned glyphRow(uint32_t character, int row) {
    // Five bits, one per pixel column of the glyph.
    return hash2(character, static_cast<uint32_t>(row) + 977u) & 31;
}

// The character at column `col` of text line `line`: words of 2 to 8
// letters, line lengths that vary; 0 is a blank.
uint32_t textAt(uint32_t line, uint32_t col) {
    // Line lengths run from 20 to 79 characters.
    const uint32_t length = 20 + hash2(line, 1) % 60;
    if (col >= length) return 0;
    // Spaces fall where a word of the line's rhythm ends.
    const uint32_t rhythm = 3 + hash2(line, 2) % 6;
    // rhythm is 3..8 and every (rhythm + 1)th column is blank; with rhythm 4, columns 4, 9 and 14
    // are spaces.
    if (col % (rhythm + 1) == rhythm) return 0;
    // Characters fall in 33..122, and the same line and column always give the same character.
    return 33 + hash2(line * 131u + col, 3) % 90;
}

struct Rect {
    int x, y, w, h;
};

void fillRect(std::vector<uint8_t> &pixels, uint32_t width, uint32_t height, Rect r, int blue,
              int green, int red) {
    // The rectangle is clipped to the frame, so negative coordinates are allowed, and a width or
    // height of 0 or less draws nothing.
    const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, static_cast<int>(width));
    const int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.h, static_cast<int>(height));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) put(&pixels[(size_t(y) * width + x) * 4], blue, green, red);
}

// Text of lines first.. into the rectangle, clipped to it.
void drawText(std::vector<uint8_t> &pixels, uint32_t width, uint32_t height, Rect area,
              uint32_t firstLine, int ink) {
    // Only whole glyph cells are drawn: a 100 × 25 area holds 2 lines of 16 columns.
    const int lines = area.h / kGlyphHeight, cols = area.w / kGlyphWidth;
    for (int l = 0; l < lines; ++l) {
        for (int c = 0; c < cols; ++c) {
            const uint32_t ch = textAt(firstLine + static_cast<uint32_t>(l), static_cast<uint32_t>(c));
            if (ch == 0) continue;
            for (int row = 0; row < 7; ++row) {
                const unsigned bits = glyphRow(ch, row);
                // Each glyph uses rows 1..7 and columns 0..4 of its 6 × 10 cell, which leaves gaps
                // between letters and lines.
                const int y = area.y + l * kGlyphHeight + 1 + row;
                if (y < 0 || y >= static_cast<int>(height)) continue;
                for (int b = 0; b < 5; ++b) {
                    const int x = area.x + c * kGlyphWidth + b;
                    if ((bits >> b & 1) && x >= 0 && x < static_cast<int>(width))
                        put(&pixels[(size_t(y) * width + x) * 4], ink, ink, ink);
                }
            }
        }
    }
}

void drawWindow(std::vector<uint8_t> &pixels, uint32_t width, uint32_t height, Rect r,
                uint32_t titleSeed, int titleBlue) {
    fillRect(pixels, width, height, r, 70, 70, 70);  // border
    // The title bar is 16 pixels high inside the 1-pixel border, with at most 20 title characters.
    fillRect(pixels, width, height, {r.x + 1, r.y + 1, r.w - 2, 16}, titleBlue, 60, 30);
    drawText(pixels, width, height, {r.x + 6, r.y + 4, std::min(r.w - 12, 20 * kGlyphWidth), 10},
             titleSeed, 250);
    // The client area starts 18 pixels down and is r.h - 19 high, leaving the 1-pixel border
    // visible at the bottom.
    fillRect(pixels, width, height, {r.x + 1, r.y + 18, r.w - 2, r.h - 19}, 245, 245, 242);
}

void drawScreen(std::vector<uint8_t> &pixels, uint32_t width, uint32_t height, uint32_t frame) {
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    fillRect(pixels, width, height, {0, 0, w, h}, 140, 100, 50);  // desktop
    fillRect(pixels, width, height, {0, h - 24, w, 24}, 200, 200, 200);  // task bar
    // The task bar text changes every 25 frames.
    drawText(pixels, width, height, {w - 60, h - 18, 48, 10}, 5000 + frame / 25, 20);

    // A terminal whose text scrolls by one line every six frames.
    const Rect terminal{w / 20, h / 12, w * 11 / 20, h * 3 / 4};
    drawWindow(pixels, width, height, terminal, 1000, 160);
    const Rect text{terminal.x + 6, terminal.y + 22, terminal.w - 12, terminal.h - 28};
    // The first text line advances by one every six frames, which scrolls the terminal.
    drawText(pixels, width, height, text, frame / 6, 20);
    // The cursor is shown for 12 frames and hidden for 12, at column 2 of the last whole text
    // line.
    if (frame / 12 % 2 == 0)
        fillRect(pixels, width, height,
                 {text.x + 2 * kGlyphWidth, text.y + (text.h / kGlyphHeight - 1) * kGlyphHeight, 5,
                  9},
                 0, 0, 0);

    // A picture viewer dragged across: flat panels, a grid of icons, a caption.
    const int vw = w / 3, vh = h / 3;
    // The viewer moves 3 pixels per frame from x = -vw, fully off the left edge, and wraps after w
    // + vw pixels; sin adds a vertical bob of ±20.
    const Rect viewer{static_cast<int>(frame * 3) % (w + vw) - vw,
                      h / 2 + static_cast<int>(20 * std::sin(frame / 20.0)), vw, vh};
    drawWindow(pixels, width, height, viewer, 2000, 90);
    for (int i = 0; i < 6; ++i) {
        // The six icons sit in two rows of three, 40 pixels apart, each with a caption line under
        // it.
        const int ix = viewer.x + 8 + (i % 3) * (vw - 16) / 3, iy = viewer.y + 26 + (i / 3) * 40;
        fillRect(pixels, width, height, {ix, iy, 28, 28}, 40 * i, 200 - 30 * i, 90 + 20 * i);
        drawText(pixels, width, height, {ix - 2, iy + 29, 36, 10}, 3000 + static_cast<uint32_t>(i),
                 30);
    }
}

// ---- alpha ----------------------------------------------------------------

void drawAlpha(std::vector<uint8_t> &pixels, uint32_t width, uint32_t height, uint32_t frame) {
    const double t = frame / 25.0;
    // The disc's centre moves on an ellipse spanning 0.2..0.8 of the width and 0.3..0.7 of the
    // height.
    const double cx = width * (0.5 + 0.3 * std::sin(t)), cy = height * (0.5 + 0.2 * std::cos(t));
    const double radius = height / 4.0;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            // The ramp runs from 48 at the left edge to 111 at the right.
            const int ramp = static_cast<int>(48 + 64 * x / width);
            // The disc rises by 8 per pixel inside the radius and clamps to 255 about 32 pixels
            // in; max keeps the ramp wherever it is brighter.
            const int disc = static_cast<int>((radius - d) * 8);
            pixels[(size_t(y) * width + x) * 4 + 3] = clampByte(std::max(ramp, disc));
        }
    }
}

}  // namespace

// An unknown name returns false and leaves kind unchanged.
bool clipKindByName(const std::string &name, ClipKind &kind) {
    if (name == "camera") {
        kind = ClipKind::kCamera;
    } else if (name == "screen") {
        kind = ClipKind::kScreen;
    } else if (name == "demo") {
        kind = ClipKind::kDemo;
    } else {
        return false;
    }
    return true;
}

void drawBenchFrame(ClipKind kind, std::vector<uint8_t> &pixels, uint32_t width, uint32_t height,
                    uint32_t frame, bool alpha) {
    // Filling with 255 leaves alpha opaque whenever the alpha pass is skipped.
    pixels.assign(size_t{width} * height * 4, 255);
    switch (kind) {
        case ClipKind::kCamera:
            drawCamera(pixels, width, height, frame);
            break;
        case ClipKind::kScreen:
            drawScreen(pixels, width, height, frame);
            break;
        case ClipKind::kDemo:
            demo::drawClipFrame(pixels, width, height, frame);
            break;
    }
    if (alpha) drawAlpha(pixels, width, height, frame);
}

}  // namespace bench
