// BMP pictures: the core (12-byte) and the 40-, 52-, 56-, 64-, 108- and
// 124-byte information headers; 1, 4 and 8 bits with a palette (also run
// length coded, 4 and 8 bits), 16 and 32 bits with or without colour masks,
// 24 bits. Rows are stored bottom up unless the height is negative.
#include <bit>
#include <cstdlib>

#include "media/input/byte_view.h"
#include "media/input/image_codecs.h"

namespace qel::media::input {

namespace {

// Compression values from the information header; 3 and 6 take three or four colour masks.
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;

struct BmpHeader {
    uint32_t dataOffset = 0;
    uint32_t headerSize = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    // Set when the stored height was negative; height itself is always kept positive.
    bool topDown = false;
    uint32_t bits = 0;
    uint32_t compression = kRgb;
    uint32_t paletteOffset = 0;
    // Bytes per palette entry: 3 after a core header, 4 otherwise, of which only the first three
    // are read.
    uint32_t paletteEntryBytes = 4;
    uint32_t paletteCount = 0;
    uint32_t masks[4] = {};  // red, green, blue, alpha
};

// One colour channel described by a mask, scaled to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t maximum = 0;

    // Example: mask 0x03E0 gives shift 5 and, from the five low set bits of 0x1F, maximum 31; only
    // the lowest run of set bits counts.
    explicit Channel(uint32_t m) : mask(m) {
        if (m == 0) return;
        shift = std::countr_zero(m);
        const int bits = std::countr_one(m >> shift);
        maximum = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    }
    uint8_t of(uint32_t pixel, uint8_t absent) const {
        if (mask == 0) return absent;
        const uint64_t value = ((pixel & mask) >> shift) & maximum;
        // Scales 0..maximum to 0..255 in 64 bits, so a full 32-bit mask cannot overflow: with
        // maximum 31, 16 gives 16 * 255 / 31 = 131.
        return static_cast<uint8_t>(value * 255 / maximum);
    }
};

bool fail(std::string &error, const char *reason) {
    error = std::string("BMP picture: ") + reason;
    return false;
}

bool readHeader(const ByteView &bytes, BmpHeader &h, std::string &error) {
    // The 14-byte file header holds the pixel offset at 10; the information header starts at 14
    // with its own size.
    if (!bytes.has(0, 18)) return fail(error, "the header is cut short");
    bytes.le32(10, h.dataOffset);
    bytes.le32(14, h.headerSize);
    const uint32_t hs = h.headerSize;
    if (hs != 12 && hs != 16 && hs != 40 && hs != 52 && hs != 56 && hs != 64 && hs != 108 &&
        hs != 124)
        return fail(error, "unknown information header");
    if (!bytes.has(14, hs)) return fail(error, "the header is cut short");
    // The core header has 16-bit width and height, never negative, and 3-byte palette entries.
    if (hs == 12) {
        uint32_t w = 0, ht = 0;
        bytes.le16(18, w);
        bytes.le16(20, ht);
        h.width = w;
        h.height = ht;
        bytes.le16(24, h.bits);
        h.paletteEntryBytes = 3;
    } else {
        uint32_t w = 0, ht = 0, used = 0;
        bytes.le32(18, w);
        bytes.le32(22, ht);
        bytes.le16(28, h.bits);
        // A 16-byte header is too short for the compression field, so it stays kRgb; the
        // colours-used count needs 36 bytes or more.
        if (hs >= 20) bytes.le32(30, h.compression);
        if (hs >= 36) bytes.le32(46, used);
        const auto sw = static_cast<int32_t>(w), sh = static_cast<int32_t>(ht);
        // INT32_MIN is refused because its negation would not fit in 32 bits.
        if (sw <= 0 || sh == 0 || sh == INT32_MIN) return fail(error, "invalid picture size");
        h.width = uint32_t(sw);
        h.topDown = sh < 0;
        h.height = uint32_t(sh < 0 ? -sh : sh);
        h.paletteCount = used;
    }
    // The palette follows the information header directly, at 14 + 40 = 54 for the common header.
    h.paletteOffset = 14 + hs;
    if (h.compression == kBitfields || h.compression == kAlphaBitfields) {
        const uint32_t maskCount = h.compression == kAlphaBitfields ? 4 : 3;
        // The masks follow a 40-byte header; larger headers hold them.
        const size_t at = 54;
        // With a 40-byte header the masks sit between header and palette, pushing the palette 12
        // or 16 bytes on.
        if (hs == 40) h.paletteOffset += 4 * maskCount;
        if (!bytes.has(at, 4 * maskCount)) return fail(error, "the colour masks are cut short");
        for (uint32_t i = 0; i < maskCount; i++) bytes.le32(at + 4 * i, h.masks[i]);
    }
    // Headers of 56 bytes or more hold an alpha mask at 66 even for three-mask coding.
    if (hs >= 56 && (h.compression == kBitfields || h.compression == kAlphaBitfields))
        bytes.le32(66, h.masks[3]);
    return true;
}

void putPixel(Picture &picture, const BmpHeader &h, uint32_t x, uint32_t row, uint8_t b, uint8_t g,
              uint8_t r, uint8_t a) {
    // Bottom-up storage flips rows: with height 4, stored row 0 lands in picture row 3.
    const uint32_t y = h.topDown ? row : h.height - 1 - row;
    // Output pixels are four bytes in blue, green, red, alpha order.
    uint8_t *p = picture.row(y) + size_t(x) * 4;
    p[0] = b;
    p[1] = g;
    p[2] = r;
    p[3] = a;
}

struct Palette {
    uint8_t colours[256][3] = {};
    uint32_t count = 0;
};

bool readPalette(const ByteView &bytes, const BmpHeader &h, Palette &palette, std::string &error) {
    const uint32_t most = 1u << h.bits;
    // A count of 0 or above 1 << bits means the full palette, so 8 bits give 256 entries.
    palette.count = h.paletteCount == 0 || h.paletteCount > most ? most : h.paletteCount;
    for (uint32_t i = 0; i < palette.count; i++) {
        const size_t at = h.paletteOffset + size_t(i) * h.paletteEntryBytes;
        if (!bytes.has(at, 3)) return fail(error, "the palette is cut short");
        // The file's blue, green, red order is kept, matching putPixel's argument order.
        for (int c = 0; c < 3; c++) palette.colours[i][c] = bytes.data()[at + c];
    }
    return true;
}

void putIndex(Picture &picture, const BmpHeader &h, const Palette &palette, uint32_t x,
              uint32_t row, uint32_t index) {
    // Indexes beyond the palette show black.
    if (index >= palette.count) return putPixel(picture, h, x, row, 0, 0, 0, 255);
    const uint8_t *c = palette.colours[index];
    putPixel(picture, h, x, row, c[0], c[1], c[2], 255);
}

bool decodeUncompressed(const ByteView &bytes, const BmpHeader &h, const Palette &palette,
                        Picture &picture, std::string &error) {
    // Rows are padded to whole 32-bit words: width 3 at 24 bits gives 72 bits, (72 + 31) / 32 * 4
    // = 12 bytes.
    const uint64_t stride = (uint64_t(h.width) * h.bits + 31) / 32 * 4;
    // Checking the whole pixel area here keeps every line read below in range.
    if (!bytes.has(h.dataOffset, stride * h.height)) return fail(error, "the pixels are cut short");
    uint32_t masks[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
    const bool masked = h.compression == kBitfields || h.compression == kAlphaBitfields;
    // Without masks, 16 bits are read as 5-5-5 and 32 bits as 8-8-8, and alpha is absent, so it
    // comes out 255.
    if (!masked && h.bits == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F, masks[3] = 0;
    } else if (!masked && h.bits == 32) {
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF, masks[3] = 0;
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    for (uint32_t row = 0; row < h.height; row++) {
        const uint8_t *line = bytes.data() + h.dataOffset + stride * row;
        for (uint32_t x = 0; x < h.width; x++) {
            switch (h.bits) {
                case 1:
                    // Packed indexes come most significant bits first: pixel 0 is bit 7 of the
                    // first byte, or its high nibble at 4 bits.
                    putIndex(picture, h, palette, x, row, (line[x / 8] >> (7 - x % 8)) & 1);
                    break;
                case 4:
                    putIndex(picture, h, palette, x, row, (line[x / 2] >> (x % 2 ? 0 : 4)) & 15);
                    break;
                case 8:
                    putIndex(picture, h, palette, x, row, line[x]);
                    break;
                case 24: {
                    const uint8_t *p = line + size_t(x) * 3;
                    putPixel(picture, h, x, row, p[0], p[1], p[2], 255);
                    break;
                }
                case 16:
                case 32: {
                    uint32_t v = 0;
                    if (h.bits == 16)
                        v = line[x * 2] | uint32_t(line[x * 2 + 1]) << 8;
                    else
                        v = line[x * 4] | uint32_t(line[x * 4 + 1]) << 8 |
                            uint32_t(line[x * 4 + 2]) << 16 | uint32_t(line[x * 4 + 3]) << 24;
                    putPixel(picture, h, x, row, blue.of(v, 0), green.of(v, 0), red.of(v, 0),
                             alpha.of(v, 255));
                    break;
                }
            }
        }
    }
    return true;
}

// Run-length coded 8- and 4-bit pictures; pixels not reached stay index 0.
bool decodeRunLength(const ByteView &bytes, const BmpHeader &h, const Palette &palette,
                     Picture &picture, std::string &error) {
    const bool four = h.compression == kRle4;
    for (uint32_t row = 0; row < h.height; row++)
        for (uint32_t x = 0; x < h.width; x++) putIndex(picture, h, palette, x, row, 0);
    size_t at = h.dataOffset;
    uint32_t x = 0, row = 0;
    auto put = [&](uint32_t index) {
        // Pixels moved or run outside the picture are dropped, but x still advances.
        if (x < h.width && row < h.height) putIndex(picture, h, palette, x, row, index);
        x++;
    };
    for (;;) {
        uint32_t count = 0, value = 0;
        if (!bytes.u8(at, count) || !bytes.u8(at + 1, value))
            return fail(error, "the coded pixels are cut short");
        at += 2;
        if (count > 0) {  // a run of one value (two alternating nibbles for 4 bits)
            for (uint32_t i = 0; i < count; i++)
                put(four ? (i % 2 ? value & 15 : value >> 4) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            row++;
        } else if (value == 1) {  // end of picture
            return true;
        } else if (value == 2) {  // move
            uint32_t dx = 0, dy = 0;
            if (!bytes.u8(at, dx) || !bytes.u8(at + 1, dy))
                return fail(error, "the coded pixels are cut short");
            at += 2;
            x += dx;
            row += dy;
        } else {  // literal values, padded to 16 bits
            const uint32_t dataBytes = four ? (value + 1) / 2 : value;
            if (!bytes.has(at, dataBytes)) return fail(error, "the coded pixels are cut short");
            for (uint32_t i = 0; i < value; i++) {
                const uint8_t b = bytes.data()[at + (four ? i / 2 : i)];
                put(four ? (i % 2 ? b & 15 : b >> 4) : b);
            }
            // Literal data is padded to an even length: 3 values take 4 bytes at 8 bits and 2
            // bytes at 4 bits.
            at += (dataBytes + 1) & ~size_t{1};
        }
        // Moving past the last row ends the picture without an end marker; otherwise only the end
        // marker or running out of data leaves the loop.
        if (row >= h.height) return true;
    }
}

}  // namespace

ProbeResult probeBmp(const uint8_t *data, size_t size, uint32_t &width, uint32_t &height,
                     std::string &error) {
    const ByteView bytes(data, size);
    uint32_t headerSize = 0;
    // Too few bytes for the header size, or for the header it names, asks for more data instead of
    // failing.
    if (!bytes.le32(14, headerSize) || !bytes.has(14, headerSize < 12 ? 12 : headerSize))
        return ProbeResult::NeedMore;
    BmpHeader h;
    if (!readHeader(bytes, h, error)) return ProbeResult::Failed;
    width = h.width;
    height = h.height;
    return ProbeResult::Ok;
}

bool decodeBmp(const uint8_t *data, size_t size, Picture &picture, std::string &error) {
    const ByteView bytes(data, size);
    BmpHeader h;
    if (!readHeader(bytes, h, error)) return false;
    // The size is checked before the picture is resized to it.
    if (!pictureSizeAllowed(h.width, h.height, error)) return false;
    const uint32_t c = h.compression;
    const bool paletted = h.bits == 1 || h.bits == 4 || h.bits == 8;
    const bool supported =
        (c == kRgb && (paletted || h.bits == 16 || h.bits == 24 || h.bits == 32)) ||
        (c == kRle8 && h.bits == 8) || (c == kRle4 && h.bits == 4) ||
        ((c == kBitfields || c == kAlphaBitfields) && (h.bits == 16 || h.bits == 32));
    // The message string lives until the end of this statement, and fail copies it into error.
    if (!supported)
        return fail(error, ("unsupported depth " + std::to_string(h.bits) + " with coding " +
                            std::to_string(c))
                               .c_str());
    Palette palette;
    if (paletted && !readPalette(bytes, h, palette, error)) return false;
    picture.resize(h.width, h.height);
    // Only paletted pictures read a palette; the others pass an empty one that their branches
    // never use.
    if (c == kRle8 || c == kRle4) return decodeRunLength(bytes, h, palette, picture, error);
    return decodeUncompressed(bytes, h, palette, picture, error);
}

}  // namespace qel::media::input
