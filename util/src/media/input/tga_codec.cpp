// TGA pictures: colour-mapped (8-bit indexes), true-colour (15, 16, 24 and 32
// bits) and grey (8 bits, or 16 with alpha), each plain or run-length coded;
// any of the four origins.
#include "media/input/byte_view.h"
#include "media/input/image_codecs.h"

namespace qel::media::input {

namespace {

// The fixed header is 18 bytes; `readHeader` reads fields up to offset 17, leaves bytes 8 to 11
// unread, and the ID field of `idLength` bytes follows the header.
constexpr size_t kHeaderBytes = 18;

// Header fields widened to 32 bits as read. `type` packs the base kind in its low 3 bits and
// run-length coding in bit 3, so type 10 is run-length true colour. `descriptor` packs the alpha
// bit count in bits 0–3, right-to-left columns in bit 4 and top-down rows in bit 5.
struct TgaHeader {
    uint32_t idLength = 0, mapType = 0, type = 0;
    uint32_t mapFirst = 0, mapLength = 0, mapBits = 0;
    uint32_t width = 0, height = 0, bits = 0, descriptor = 0;

    uint32_t alphaBits() const { return descriptor & 15; }
    bool topDown() const { return (descriptor & 0x20) != 0; }
    bool rightToLeft() const { return (descriptor & 0x10) != 0; }
    uint32_t baseType() const { return type & 7; }  // 1 mapped, 2 true colour, 3 grey
    bool runLength() const { return (type & 8) != 0; }
};

// Sets the prefixed reason and returns false, so a check and its failure fit in one `return
// fail(...)`.
bool fail(std::string &error, const char *reason) {
    error = std::string("TGA picture: ") + reason;
    return false;
}

// Checks only the header's values; whether the map and pixels are really present is left to
// `decodeTga`.
bool readHeader(const ByteView &bytes, TgaHeader &h, std::string &error) {
    if (!bytes.has(0, kHeaderBytes)) return fail(error, "the header is cut short");
    bytes.u8(0, h.idLength);
    bytes.u8(1, h.mapType);
    bytes.u8(2, h.type);
    bytes.le16(3, h.mapFirst);
    bytes.le16(5, h.mapLength);
    bytes.u8(7, h.mapBits);
    bytes.le16(12, h.width);
    bytes.le16(14, h.height);
    bytes.u8(16, h.bits);
    bytes.u8(17, h.descriptor);
    const uint32_t base = h.baseType();
    // Clearing bit 3 accepts types 1–3 and 9–11 only; type 0, 4 or 17 (17 & ~8 is 17) fail, though
    // `baseType` alone would reduce 17 to 1.
    const bool known = (h.type & ~8u) >= 1 && (h.type & ~8u) <= 3;
    if (!known || h.mapType > 1) return fail(error, "unknown picture type");
    // Mapped pictures need 8-bit indexes and a map present; true colour allows 15, 16, 24 or 32
    // bits; grey allows 8, or 16 for value plus alpha.
    const bool depthOk =
        (base == 1 && h.bits == 8 && h.mapType == 1) ||
        (base == 2 && (h.bits == 15 || h.bits == 16 || h.bits == 24 || h.bits == 32)) ||
        (base == 3 && (h.bits == 8 || h.bits == 16));
    if (!depthOk) return fail(error, "unsupported pixel depth");
    // Checked whenever a map is present, also for true-colour and grey pictures, whose map is
    // still converted and then skipped.
    if (h.mapType == 1 && h.mapBits != 15 && h.mapBits != 16 && h.mapBits != 24 && h.mapBits != 32)
        return fail(error, "unsupported colour map depth");
    return true;
}

// One stored value (a map entry or a pixel) of the given depth to B, G, R, A.
void toColour(const uint8_t *p, uint32_t bits, bool grey, bool useAlpha, uint8_t out[4]) {
    // Grey data is a value byte, then for 16 bits an alpha byte that is kept whether or not the
    // descriptor declares alpha bits.
    if (grey) {
        out[0] = out[1] = out[2] = p[0];
        out[3] = bits == 16 ? p[1] : 255;
        return;
    }
    switch (bits) {
        case 15:
        case 16: {
            // Little-endian 16 bits: blue in bits 0–4, green in 5–9, red in 10–14, bit 15 the one
            // alpha bit.
            const uint32_t v = p[0] | uint32_t(p[1]) << 8;
            // Widens 5 bits to 8 by repeating the top bits in the low ones: 31 gives 248|7 = 255,
            // 16 gives 128|4 = 132, 0 stays 0.
            auto five = [](uint32_t x) { return static_cast<uint8_t>((x << 3) | (x >> 2)); };
            out[0] = five(v & 31);
            out[1] = five((v >> 5) & 31);
            out[2] = five((v >> 10) & 31);
            // 15-bit values and 16-bit values without declared alpha bits are always opaque.
            out[3] = bits == 16 && useAlpha ? ((v & 0x8000) ? 255 : 0) : 255;
            break;
        }
        // Reached for 24 and 32 bits, stored blue, green, red (and alpha), which is the picture's
        // own order.
        default:
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
            out[3] = bits == 32 && useAlpha ? p[3] : 255;
    }
}

// Places pixels in file order onto the picture: `index_` counts pixels written and `put` turns it
// into a row and column, mirrored by the descriptor flags. `put` does no bounds check, so callers
// test `full()` first. With a width or height of 0, `full()` is true at once and `put` is never
// reached.
class PixelWriter {
public:
    PixelWriter(Picture &picture, const TgaHeader &h) : picture_(picture), h_(h) {}
    // The 64-bit product cannot overflow for 16-bit width and height.
    bool full() const { return index_ >= uint64_t(h_.width) * h_.height; }
    void put(const uint8_t colour[4]) {
        const uint32_t row = uint32_t(index_ / h_.width), column = uint32_t(index_ % h_.width);
        // Without the top-down bit, the first stored row is the bottom one: with height 4, row 0
        // goes to y 3.
        const uint32_t y = h_.topDown() ? row : h_.height - 1 - row;
        const uint32_t x = h_.rightToLeft() ? h_.width - 1 - column : column;
        // Picture rows hold 4 bytes per pixel: blue, green, red, alpha.
        uint8_t *p = picture_.row(y) + size_t(x) * 4;
        for (int c = 0; c < 4; c++) p[c] = colour[c];
        index_++;
    }

private:
    Picture &picture_;
    // Held by reference, so the header must outlive the writer, as the local in `decodeTga` does.
    const TgaHeader &h_;
    uint64_t index_ = 0;
};

}  // namespace

// Needs only the 18 header bytes: fewer gives `NeedMore` so the caller can supply more. The size
// limit is not checked here, only in `decodeTga`.
ProbeResult probeTga(const uint8_t *data, size_t size, uint32_t &width, uint32_t &height,
                     std::string &error) {
    const ByteView bytes(data, size);
    if (!bytes.has(0, kHeaderBytes)) return ProbeResult::NeedMore;
    TgaHeader h;
    if (!readHeader(bytes, h, error)) return ProbeResult::Failed;
    width = h.width;
    height = h.height;
    return ProbeResult::Ok;
}

bool decodeTga(const uint8_t *data, size_t size, Picture &picture, std::string &error) {
    const ByteView bytes(data, size);
    TgaHeader h;
    if (!readHeader(bytes, h, error)) return false;
    if (!pictureSizeAllowed(h.width, h.height, error)) return false;
    const bool grey = h.baseType() == 3;
    // One alpha switch serves both map entries and true-colour pixels.
    const bool useAlpha = h.alphaBits() > 0;

    // The colour map, turned into colours once.
    size_t at = kHeaderBytes + h.idLength;
    std::vector<uint8_t> map;
    if (h.mapType == 1) {
        // Whole bytes per entry: 15 or 16 bits give 2, 24 gives 3, 32 gives 4.
        const uint32_t entryBytes = (h.mapBits + 7) / 8;
        if (!bytes.has(at, size_t(h.mapLength) * entryBytes))
            return fail(error, "the colour map is cut short");
        // Entries are stored as 4-byte colours, so a lookup is `(index - mapFirst) * 4`.
        map.resize(size_t(h.mapLength) * 4);
        for (uint32_t i = 0; i < h.mapLength; i++)
            toColour(data + at + size_t(i) * entryBytes, h.mapBits, false, useAlpha, &map[i * 4]);
        at += size_t(h.mapLength) * entryBytes;
    }

    const uint32_t pixelBytes = (h.bits + 7) / 8;
    auto colourAt = [&](size_t offset, uint8_t out[4]) {
        if (h.baseType() != 1) return toColour(data + offset, h.bits, grey, useAlpha, out);
        const uint32_t index = data[offset];
        // Indexes count from `mapFirst`: with first 16 and length 240, indexes 16 to 255 are found
        // and 5 gives black. The first test comes first so the unsigned subtraction cannot wrap.
        if (index < h.mapFirst || index - h.mapFirst >= h.mapLength) {  // outside the map: black
            out[0] = out[1] = out[2] = 0;
            out[3] = 255;
            return;
        }
        for (int c = 0; c < 4; c++) out[c] = map[(index - h.mapFirst) * 4 + c];
    };

    picture.resize(h.width, h.height);
    PixelWriter writer(picture, h);
    uint8_t colour[4];
    if (!h.runLength()) {
        // All uncompressed pixels are checked in one go, so the loop below reads without further
        // checks.
        if (!bytes.has(at, size_t(h.width) * h.height * pixelBytes))
            return fail(error, "the pixels are cut short");
        while (!writer.full()) {
            colourAt(at, colour);
            writer.put(colour);
            at += pixelBytes;
        }
        return true;
    }
    // Packets: a header byte (bit 7 set: a run of one value), then the values;
    // packets may cross rows.
    while (!writer.full()) {
        uint32_t packet = 0;
        // Fails when the data ends before the picture is full.
        if (!bytes.u8(at, packet)) return fail(error, "the coded pixels are cut short");
        at++;
        // The low 7 bits hold count − 1, so 1 to 128 pixels: 0x85 is a run of 6 pixels, 0x05 is 6
        // separate values.
        const uint32_t count = (packet & 0x7F) + 1;
        const bool run = (packet & 0x80) != 0;
        // A run carries one stored value, a raw packet `count` values.
        if (!bytes.has(at, size_t(run ? 1 : count) * pixelBytes))
            return fail(error, "the coded pixels are cut short");
        if (run) colourAt(at, colour);
        // Stops at the picture's end even inside a packet; the surplus values are stepped over and
        // ignored.
        for (uint32_t i = 0; i < count && !writer.full(); i++) {
            if (!run) colourAt(at + size_t(i) * pixelBytes, colour);
            writer.put(colour);
        }
        at += size_t(run ? 1 : count) * pixelBytes;
    }
    return true;
}

}  // namespace qel::media::input
