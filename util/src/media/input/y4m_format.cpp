// YUV4MPEG2 headers and the conversion of its planes to pixels.
#include "media/input/y4m_format.h"

#include <algorithm>

namespace qel::media::input {

namespace {

// Decimal digits only, no sign or blanks; empty text fails. At most 10 digits keeps the sum within
// 64 bits before the range check, so "4294967296" fails.
bool readUnsigned(std::string_view text, uint32_t &value) {
    if (text.empty() || text.size() > 10) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + uint32_t(c - '0');
    }
    if (v > 0xFFFFFFFFu) return false;
    value = uint32_t(v);
    return true;
}

// Splits at the first colon: "30000:1001" gives 30000 and 1001. "30" or "1:2:3" fail, since the
// second part must be all digits.
bool readRatio(std::string_view text, uint32_t &num, uint32_t &den) {
    const size_t colon = text.find(':');
    return colon != std::string_view::npos && readUnsigned(text.substr(0, colon), num) &&
           readUnsigned(text.substr(colon + 1), den);
}

// The 4:2:0 siting variants all map to C420 and their siting is not kept. Only exact names match,
// so names for deeper samples such as "420p10" are refused here.
bool chromaOf(std::string_view name, Y4mChroma &chroma) {
    if (name == "420jpeg" || name == "420paldv" || name == "420mpeg2" || name == "420")
        chroma = Y4mChroma::C420;
    else if (name == "422")
        chroma = Y4mChroma::C422;
    else if (name == "444")
        chroma = Y4mChroma::C444;
    else if (name == "mono")
        chroma = Y4mChroma::Mono;
    else if (name == "444alpha")
        chroma = Y4mChroma::C444Alpha;
    else
        return false;
    return true;
}

// Clamps in 32 bits before narrowing, so −20 gives 0 and 300 gives 255.
uint8_t clampByte(int32_t v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

}  // namespace

// C420 and C422 halve the width, rounding up: width 7 gives 4 chroma columns.
uint32_t Y4mFormat::chromaWidth() const {
    return chroma == Y4mChroma::C420 || chroma == Y4mChroma::C422 ? (width + 1) / 2 : width;
}

// Only C420 halves the height.
uint32_t Y4mFormat::chromaHeight() const {
    return chroma == Y4mChroma::C420 ? (height + 1) / 2 : height;
}

// For 640x480 C420: 307200 luma plus 2 × 320 × 240 = 153600 chroma gives 460800. C444Alpha adds
// one more luma-sized plane for alpha.
uint64_t Y4mFormat::frameBytes() const {
    const uint64_t luma = uint64_t(width) * height;
    if (chroma == Y4mChroma::Mono) return luma;
    const uint64_t chromaPlanes = 2 * uint64_t(chromaWidth()) * chromaHeight();
    return luma + chromaPlanes + (chroma == Y4mChroma::C444Alpha ? luma : 0);
}

bool parseY4mHeader(std::string_view line, Y4mFormat &format, std::string &error) {
    // The reset makes absent parameters fall back to C420, limited range and an unknown rate.
    format = Y4mFormat{};
    constexpr std::string_view kMagic = "YUV4MPEG2";
    // "YUV4MPEG2" must end the line or be followed by a blank, so "YUV4MPEG2X" is refused.
    if (line.substr(0, kMagic.size()) != kMagic ||
        (line.size() > kMagic.size() && line[kMagic.size()] != ' ')) {
        error = "not a YUV4MPEG2 stream";
        return false;
    }
    bool haveWidth = false, haveHeight = false;
    size_t at = kMagic.size();
    while (at < line.size()) {
        while (at < line.size() && line[at] == ' ') at++;
        size_t end = at;
        while (end < line.size() && line[end] != ' ') end++;
        // Reached only when blanks run to the end of the line.
        if (end == at) break;
        const std::string_view word = line.substr(at, end - at);
        // `end` > `at`, so `word[0]` exists; the value after the letter may be empty, which
        // `readUnsigned` and `readRatio` refuse.
        const std::string_view value = word.substr(1);
        bool ok = true;
        switch (word[0]) {
            case 'W':
                // A repeated W or H overwrites the earlier one.
                ok = haveWidth = readUnsigned(value, format.width);
                break;
            case 'H':
                ok = haveHeight = readUnsigned(value, format.height);
                break;
            case 'F':
                ok = readRatio(value, format.rateNum, format.rateDen);
                break;
            case 'C':
                if (!chromaOf(value, format.chroma)) {
                    error = "YUV4MPEG2 colour space '" + std::string(value) +
                            "' is not supported (8-bit 420, 422, 444, 444alpha or mono)";
                    return false;
                }
                break;
            case 'X':
                // Any other X parameter leaves the range limited.
                if (value == "COLORRANGE=FULL") format.fullRange = true;
                break;
            default:
                break;  // I (interlacing), A (aspect) and others change nothing here
        }
        if (!ok) {
            error = "YUV4MPEG2 header: malformed parameter '" + std::string(word) + "'";
            return false;
        }
        at = end;
    }
    if (!haveWidth || !haveHeight) {
        error = "YUV4MPEG2 header without a picture size";
        return false;
    }
    // A rate with a zero part, such as F30:0 or F0:0, becomes the unknown 0/0.
    if (format.rateNum == 0 || format.rateDen == 0) format.rateNum = format.rateDen = 0;
    // Whether the size is acceptable is left to `pictureSizeAllowed`, as for TGA pictures.
    return pictureSizeAllowed(format.width, format.height, error);
}

bool isY4mFrameLine(std::string_view line) {
    // "FRAME" alone or "FRAME Ixx" pass; "FRAMES" does not.
    return line.substr(0, 5) == "FRAME" && (line.size() == 5 || line[5] == ' ');
}

// `planes` must hold `format.frameBytes()` bytes laid out Y, Cb, Cr, alpha. For Mono the chroma
// pointers are computed but never read.
void y4mToPicture(const Y4mFormat &format, const uint8_t *planes, Picture &picture) {
    const uint32_t w = format.width, h = format.height;
    const uint32_t cw = format.chromaWidth(), ch = format.chromaHeight();
    const uint8_t *yPlane = planes;
    const uint8_t *cbPlane = yPlane + size_t(w) * h;
    const uint8_t *crPlane = cbPlane + size_t(cw) * ch;
    const uint8_t *alphaPlane = crPlane + size_t(cw) * ch;
    const bool hasChroma = format.chroma != Y4mChroma::Mono;
    // A shift of 1 only where the plane is halved: C420 shifts both axes, C422 only x. A width of
    // 1 gives a chroma width of 1 and no shift.
    const uint32_t xShift = cw < w ? 1 : 0, yShift = ch < h ? 1 : 0;
    // BT.601 in 16.16 fixed point; limited range scales Y by 255/219 and
    // chroma by 255/224.
    const int32_t yScale = format.fullRange ? 65536 : 76309;
    const int32_t yOffset = format.fullRange ? 0 : 16;
    const int32_t crToR = format.fullRange ? 91881 : 104597;
    const int32_t cbToG = format.fullRange ? 22554 : 25675;
    const int32_t crToG = format.fullRange ? 46802 : 53279;
    const int32_t cbToB = format.fullRange ? 116130 : 132201;
    picture.resize(w, h);
    for (uint32_t y = 0; y < h; y++) {
        uint8_t *out = picture.row(y);
        const uint8_t *yRow = yPlane + size_t(y) * w;
        const size_t cRow = size_t(y >> yShift) * cw;
        for (uint32_t x = 0; x < w; x++, out += 4) {
            // Adding 32768 makes the later >> 16 round to nearest.
            const int32_t luma = (int32_t(yRow[x]) - yOffset) * yScale + 32768;
            int32_t cb = 0, cr = 0;
            if (hasChroma) {
                cb = int32_t(cbPlane[cRow + (x >> xShift)]) - 128;
                cr = int32_t(crPlane[cRow + (x >> xShift)]) - 128;
            }
            // Limited-range Y 235 with Cb = Cr = 128: (219 × 76309 + 32768) >> 16 = 255 for each
            // channel. Y 16 gives 0.
            out[0] = clampByte((luma + cbToB * cb) >> 16);
            out[1] = clampByte((luma - cbToG * cb - crToG * cr) >> 16);
            out[2] = clampByte((luma + crToR * cr) >> 16);
            // Alpha samples are copied as stored, without range scaling.
            out[3] = format.chroma == Y4mChroma::C444Alpha ? alphaPlane[size_t(y) * w + x] : 255;
        }
    }
}

}  // namespace qel::media::input
