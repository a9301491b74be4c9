// Still pictures: each format's decoder against known pixels, probes against
// decoders, and damaged files refused with a reason.
#include "media/input/image_codecs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/input/image_file.h"
#include "support/media_fixtures.h"
#include "support/scratch_dir.h"

namespace {

using namespace qel::media::input;
using qel::test::makePicture;

// Detects the format from the bytes and the name, then decodes. On failure it reports the error
// and returns the picture as it stands, so the pixel checks that follow fail too.
Picture decode(const std::vector<uint8_t> &bytes, const std::string &name = "x") {
    Picture picture;
    std::string error;
    const ImageFormat format = detectImageFormat(bytes.data(), bytes.size(), name);
    EXPECT_TRUE(decodeImage(format, bytes.data(), bytes.size(), picture, error)) << error;
    return picture;
}

// Pixels are 4 bytes in blue, green, red, alpha order. Row 0 is the top row, as the bottom-up BMP
// case shows.
void expectPixel(const Picture &p, uint32_t x, uint32_t y, std::vector<uint8_t> bgra) {
    const uint8_t *px = p.row(y) + size_t(x) * 4;
    EXPECT_EQ(std::vector<uint8_t>(px, px + 4), bgra) << "pixel " << x << "," << y;
}

// Little-endian byte writer for hand-made BMP and TGA files.
struct Bytes {
    std::vector<uint8_t> data;
    Bytes &u8(uint32_t v) {
        data.push_back(uint8_t(v));
        return *this;
    }
    // Low byte first: u16(0x1234) appends 0x34, then 0x12.
    Bytes &u16(uint32_t v) { return u8(v).u8(v >> 8); }
    Bytes &u32(uint32_t v) { return u16(v).u16(v >> 16); }
    Bytes &raw(std::initializer_list<uint8_t> bytes) {
        data.insert(data.end(), bytes);
        return *this;
    }
};

// A BMP with a 40-byte header (or bitfields masks behind it) and the given pixel bytes.
std::vector<uint8_t> bmp(int32_t width, int32_t height, uint32_t bits, uint32_t compression,
                         const std::vector<uint8_t> &palette, const std::vector<uint32_t> &masks,
                         const std::vector<uint8_t> &pixels) {
    // Pixel data starts after the 14-byte file header, the 40-byte info header, the masks and the
    // palette. A plain 24-bit file gives 54.
    const uint32_t offset = 14 + 40 + uint32_t(masks.size()) * 4 + uint32_t(palette.size());
    Bytes b;
    // File header: the signature, the total file size, a reserved zero, then the pixel offset.
    b.raw({'B', 'M'}).u32(offset + uint32_t(pixels.size())).u32(0).u32(offset);
    // The uint32_t cast keeps the two's-complement bits of a negative height, which marks a
    // top-down file.
    b.u32(40).u32(uint32_t(width)).u32(uint32_t(height)).u16(1).u16(bits).u32(compression);
    // Image size, resolution on both axes, the number of palette colours (4 bytes each), and
    // important colours as 0.
    b.u32(uint32_t(pixels.size())).u32(2835).u32(2835).u32(uint32_t(palette.size() / 4)).u32(0);
    for (uint32_t m : masks) b.u32(m);
    b.data.insert(b.data.end(), palette.begin(), palette.end());
    b.data.insert(b.data.end(), pixels.begin(), pixels.end());
    return b.data;
}

TEST(PngPictures, EveryStoredFormatDecodesToTheSamePixels) {
    const Picture source = makePicture(13, 7, 3, true);
    for (uint32_t format : {uint32_t(PNG_FORMAT_BGRA), uint32_t(PNG_FORMAT_RGB),
                            uint32_t(PNG_FORMAT_GRAY), uint32_t(PNG_FORMAT_GA)}) {
        SCOPED_TRACE(format);
        // For grey formats, all three colour bytes are expected to equal the source's green byte.
        // Formats without alpha decode as 255.
        const Picture p = decode(qel::test::encodePng(source, format));
        ASSERT_EQ(p.width, 13u);
        ASSERT_EQ(p.height, 7u);
        for (size_t i = 0; i < size_t(13) * 7; i++) {
            const uint8_t *s = &source.bgra[i * 4], *d = &p.bgra[i * 4];
            const bool grey = format == PNG_FORMAT_GRAY || format == PNG_FORMAT_GA;
            const bool alpha = format == PNG_FORMAT_BGRA || format == PNG_FORMAT_GA;
            EXPECT_EQ(d[0], grey ? s[1] : s[0]);
            EXPECT_EQ(d[1], s[1]);
            EXPECT_EQ(d[2], grey ? s[1] : s[2]);
            EXPECT_EQ(d[3], alpha ? s[3] : 255);
        }
    }
}

TEST(JpegPictures, ColourAndGreyDecodeCloseToTheSource) {
    const Picture source = makePicture(40, 24, 1);
    const Picture colour = decode(qel::test::encodeJpeg(source, 95));
    ASSERT_EQ(colour.width, 40u);
    ASSERT_EQ(colour.height, 24u);
    // JPEG is lossy, so the colour picture is checked by PSNR above 28 dB, not byte for byte.
    // Alpha is opaque because JPEG has none.
    EXPECT_GT(qel::test::psnr(colour.bgra.data(), source.bgra.data(), 40, 24), 28.0);
    EXPECT_EQ(colour.bgra[3], 255);
    const Picture grey = decode(qel::test::encodeJpeg(source, 95, true));
    EXPECT_EQ(grey.bgra[0], grey.bgra[1]);
    EXPECT_EQ(grey.bgra[1], grey.bgra[2]);
}

TEST(BmpPictures, DepthsCodingsAndRowOrder) {
    // 2x2 pictures; in a bottom-up file the first stored row is the lowest.
    {
        // Each row of 2 pixels takes 6 bytes and is padded with two zeros to 8. The first stored
        // row lands at y = 1.
        SCOPED_TRACE("24 bits, bottom up, rows padded to 4 bytes");
        const Picture p =
            decode(bmp(2, 2, 24, 0, {}, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}));
        expectPixel(p, 0, 1, {1, 2, 3, 255});
        expectPixel(p, 1, 1, {4, 5, 6, 255});
        expectPixel(p, 0, 0, {7, 8, 9, 255});
    }
    {
        SCOPED_TRACE("32 bits with an alpha mask, top down");
        // Compression 6 with four masks. The bytes 1, 2, 3, 4 form 0x04030201, so blue 1, green 2,
        // red 3 and alpha 4 come out in order. The height of -2 makes the file top-down.
        const Picture p = decode(bmp(2, -2, 32, 6, {}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                                     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
        expectPixel(p, 0, 0, {1, 2, 3, 4});
        expectPixel(p, 1, 1, {13, 14, 15, 16});
    }
    {
        SCOPED_TRACE("16 bits, 5-5-5");
        // 0x7C1F holds blue 31 in bits 0 to 4, green 0 in bits 5 to 9, and red 31 in bits 10 to
        // 14. A full 5-bit field comes out as 255.
        const Picture p = decode(bmp(1, 1, 16, 0, {}, {}, {0x1F, 0x7C, 0, 0}));  // red + blue
        expectPixel(p, 0, 0, {255, 0, 255, 255});
    }
    // Two palette entries, each blue, green, red and a reserved byte.
    const std::vector<uint8_t> palette = {10, 20, 30, 0, 40, 50, 60, 0};
    {
        SCOPED_TRACE("1 bit with a palette");
        // 0x40 is binary 01000000. The leftmost pixel takes the top bit (entry 0), the next takes
        // bit 6 (entry 1).
        const Picture p = decode(bmp(2, 1, 1, 0, palette, {}, {0x40, 0, 0, 0}));
        expectPixel(p, 0, 0, {10, 20, 30, 255});
        expectPixel(p, 1, 0, {40, 50, 60, 255});
    }
    {
        SCOPED_TRACE("8 bits run-length coded, with an index beyond the palette");
        // Row 0 (the bottom): a run of 2 of index 1; end of line; row 1: runs of 0 and 5; end.
        const Picture p = decode(bmp(2, 2, 8, 1, palette, {}, {2, 1, 0, 0, 1, 0, 1, 5, 0, 1}));
        expectPixel(p, 0, 1, {40, 50, 60, 255});
        expectPixel(p, 1, 1, {40, 50, 60, 255});
        expectPixel(p, 0, 0, {10, 20, 30, 255});
        expectPixel(p, 1, 0, {0, 0, 0, 255});
    }
    {
        SCOPED_TRACE("4 bits run-length coded: a run of alternating values, then literal values");
        // 3, 0x10 gives three pixels alternating the nibbles 1, 0, 1. Then 0, 3 starts three
        // literal nibbles (1, 0, 1) in two bytes, and 0, 1 ends the bitmap.
        const Picture p = decode(bmp(6, 1, 4, 2, palette, {}, {3, 0x10, 0, 3, 0x10, 0x10, 0, 1}));
        expectPixel(p, 0, 0, {40, 50, 60, 255});
        expectPixel(p, 1, 0, {10, 20, 30, 255});
        expectPixel(p, 2, 0, {40, 50, 60, 255});
        expectPixel(p, 4, 0, {10, 20, 30, 255});
        expectPixel(p, 5, 0, {40, 50, 60, 255});
    }
}

TEST(TgaPictures, TypesOriginsAndRunLengthPackets) {
    // The 18-byte header holds ID length 0, map type, image type, map start, map length, map entry
    // bits, x and y origin, width, height, pixel bits and the descriptor. In the descriptor, 0x20
    // means top origin, 0x10 means right-to-left, and the low bits count the alpha bits.
    auto header = [](uint32_t type, uint32_t mapLength, uint32_t mapBits, uint32_t w, uint32_t h,
                     uint32_t bits, uint32_t descriptor) {
        Bytes b;
        b.u8(0).u8(mapLength ? 1 : 0).u8(type).u16(0).u16(mapLength).u8(mapBits);
        b.u16(0).u16(0).u16(w).u16(h).u8(bits).u8(descriptor);
        return b;
    };
    {
        SCOPED_TRACE("true colour, 24 bits, bottom-left origin");
        // Descriptor 0 puts the origin at the bottom left, so the first stored pixel is row 1.
        Bytes b = header(2, 0, 0, 1, 2, 24, 0);
        b.raw({1, 2, 3, 4, 5, 6});
        const Picture p = decode(b.data, "a.tga");
        expectPixel(p, 0, 1, {1, 2, 3, 255});
        expectPixel(p, 0, 0, {4, 5, 6, 255});
    }
    {
        SCOPED_TRACE("true colour, 32 bits with alpha, top-left, run-length packets across rows");
        // Type 10 is run-length coded. 0x82 has the high bit set, so it is a run packet of 2 + 1 =
        // 3 pixels that fills row 0 and starts row 1. 0x00 is a raw packet of one pixel.
        Bytes b = header(10, 0, 0, 2, 2, 32, 0x28);
        b.raw({0x82, 9, 8, 7, 6, 0x00, 1, 2, 3, 4});  // a run of 3, then one literal
        const Picture p = decode(b.data, "A.TGA");
        expectPixel(p, 0, 0, {9, 8, 7, 6});
        expectPixel(p, 0, 1, {9, 8, 7, 6});
        expectPixel(p, 1, 1, {1, 2, 3, 4});
    }
    {
        SCOPED_TRACE("colour-mapped, 24-bit map");
        // Two 24-bit map entries and 8-bit indexes; index 1 picks the second entry.
        Bytes b = header(1, 2, 24, 2, 1, 8, 0x20);
        b.raw({10, 20, 30, 40, 50, 60, 1, 0});
        const Picture p = decode(b.data, "m.tga");
        expectPixel(p, 0, 0, {40, 50, 60, 255});
        expectPixel(p, 1, 0, {10, 20, 30, 255});
    }
    {
        SCOPED_TRACE("grey, right-to-left");
        // 0x30 means top and right-to-left, so the first stored byte, 100, lands at x = 1.
        Bytes b = header(3, 0, 0, 2, 1, 8, 0x30);
        b.raw({100, 200});
        const Picture p = decode(b.data, "g.tga");
        expectPixel(p, 1, 0, {100, 100, 100, 255});
        expectPixel(p, 0, 0, {200, 200, 200, 255});
    }
}

TEST(DamagedPictures, AreRefusedWithAReason) {
    const Picture source = makePicture(16, 16, 2);
    const std::vector<uint8_t> png = qel::test::encodePng(source);
    const std::vector<uint8_t> jpeg = qel::test::encodeJpeg(source, 90);
    // A row of 16 pixels at 24 bits is 48 bytes, already a multiple of 4, so the rows need no
    // padding.
    const std::vector<uint8_t> bitmap = bmp(16, 16, 24, 0, {}, {}, std::vector<uint8_t>(16 * 48));
    Bytes tga;
    tga.u8(0).u8(0).u8(2).u16(0).u16(0).u8(0).u16(0).u16(0).u16(16).u16(16).u8(24).u8(0);
    tga.data.resize(tga.data.size() + 16 * 48);
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
        const char *name;
    };
    // The vector is taken by value, so the source stays whole.
    auto cut = [](std::vector<uint8_t> b, size_t keep) {
        b.resize(keep);
        return b;
    };
    std::vector<uint8_t> hugeBmp = bitmap;
    // Bytes 18 to 20 are the low three bytes of the width (after the 14-byte header and the 4-byte
    // size field), making it 0xFFFFFF.
    hugeBmp[18] = 0xFF, hugeBmp[19] = 0xFF, hugeBmp[20] = 0xFF;  // 16 million pixels wide
    std::vector<uint8_t> wrongDepth = bitmap;
    // Byte 28 is the low byte of the bit depth: 14 + 4 (size) + 4 (width) + 4 (height) + 2
    // (planes).
    wrongDepth[28] = 7;
    const Case cases[] = {
        {"PNG cut in its pixels", cut(png, png.size() / 2), "a.png"},
        {"PNG header only", cut(png, 20), "a.png"},
        {"JPEG cut in its pixels", cut(jpeg, jpeg.size() / 2), "a.jpg"},
        {"BMP cut in its pixels", cut(bitmap, bitmap.size() - 10), "a.bmp"},
        {"BMP larger than allowed", hugeBmp, "a.bmp"},
        {"BMP of an unknown depth", wrongDepth, "a.bmp"},
        {"TGA cut in its pixels", cut(tga.data, tga.data.size() - 1), "a.tga"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "a.png"},
        {"nothing", {}, "a.png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Picture p;
        std::string error;
        const ImageFormat format = detectImageFormat(c.bytes.data(), c.bytes.size(), c.name);
        EXPECT_FALSE(decodeImage(format, c.bytes.data(), c.bytes.size(), p, error));
        EXPECT_FALSE(error.empty());
        // Every reason must be non-empty and on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(ImageFiles, ProbesAgreeWithDecodersAndErrorsNameTheFile) {
    qel::test::ScratchDir dir;
    const Picture source = makePicture(21, 9, 4);
    // A JPEG whose frame header lies beyond what the probe reads first.
    std::vector<uint8_t> jpeg = qel::test::encodeJpeg(source, 80);
    std::vector<uint8_t> padded(jpeg.begin(), jpeg.begin() + 2);
    for (int i = 0; i < 2; i++) {  // two 60000-byte comment segments
        // 0xFFFE is a comment marker. Its length 0xEA62 = 60002 includes the two length bytes and
        // covers the 60000 bytes that follow. Both segments sit right after the 2-byte start
        // marker.
        padded.insert(padded.end(), {0xFF, 0xFE, 0xEA, 0x62});
        padded.insert(padded.end(), 60000, 'x');
    }
    padded.insert(padded.end(), jpeg.begin() + 2, jpeg.end());
    qel::test::writeFile(dir.path("far.jpg"), padded);
    qel::test::writeFile(dir.path("a.png"), qel::test::encodePng(source));
    for (const char *name : {"far.jpg", "a.png"}) {
        uint32_t w = 0, h = 0;
        uint64_t bytes = 0;
        std::string error;
        // The probe must report the same size as the full decode.
        ASSERT_TRUE(probeImageFile(dir.path(name), w, h, bytes, error)) << error;
        EXPECT_EQ(w, 21u);
        EXPECT_EQ(h, 9u);
        Picture p;
        ASSERT_TRUE(readImageFile(dir.path(name), p, error)) << error;
        EXPECT_EQ(p.width, w);
    }
    Picture p;
    std::string error;
    EXPECT_FALSE(readImageFile(dir.path("missing.png"), p, error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
    // An empty name gives the scratch folder's own path, and the reason must say so.
    EXPECT_FALSE(readImageFile(dir.path(""), p, error));
    EXPECT_NE(error.find("folder"), std::string::npos);
}

}  // namespace
