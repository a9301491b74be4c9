// Small media files made for tests: pictures with known content, written as
// PNG, JPEG or YUV4MPEG2, sound written as WAV, and the comparison of
// pictures by PSNR.
#pragma once

#include <png.h>
#include <sndfile.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "media/input/picture.h"

namespace qel::test {

using media::input::Picture;

// A gradient with a square whose place and colour depend on seed, so every
// seed gives a different, smooth picture. The square lies on even rows and
// columns, so 4:2:0 chroma blocks never straddle its edge.
inline Picture makePicture(uint32_t width, uint32_t height, uint32_t seed, bool varyAlpha = false) {
    Picture p;
    p.resize(width, height);
    const uint32_t squareX = (seed * 7) % (width > 8 ? width - 8 : 1) & ~1u;
    const uint32_t squareY = (seed * 5) % (height > 8 ? height - 8 : 1) & ~1u;
    for (uint32_t y = 0; y < height; y++) {
        for (uint32_t x = 0; x < width; x++) {
            uint8_t *px = p.row(y) + size_t(x) * 4;
            px[0] = uint8_t(x * 200 / width + seed * 3);
            px[1] = uint8_t(y * 200 / height + seed);
            px[2] = uint8_t((x + y) * 100 / (width + height) + 60 + seed * 11);
            px[3] = varyAlpha ? uint8_t(x * 255 / width) : 255;
            if (x >= squareX && x < squareX + 8 && y >= squareY && y < squareY + 8) {
                px[0] = uint8_t(40 + seed * 37);
                px[1] = uint8_t(220 - seed * 13);
                px[2] = uint8_t(90 + seed * 23);
            }
        }
    }
    return p;
}

inline void writeFile(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

// The picture as a PNG of the given PNG_FORMAT_ (BGRA, RGB, GRAY or GA;
// grey takes the green value).
inline std::vector<uint8_t> encodePng(const Picture &picture, uint32_t format = PNG_FORMAT_BGRA) {
    std::vector<uint8_t> pixels;
    for (size_t i = 0; i < size_t(picture.width) * picture.height; i++) {
        const uint8_t *px = &picture.bgra[i * 4];
        switch (format) {
            case PNG_FORMAT_RGB:
                pixels.insert(pixels.end(), {px[2], px[1], px[0]});
                break;
            case PNG_FORMAT_GRAY:
                pixels.push_back(px[1]);
                break;
            case PNG_FORMAT_GA:
                pixels.insert(pixels.end(), {px[1], px[3]});
                break;
            default:
                pixels.insert(pixels.end(), px, px + 4);
                format = PNG_FORMAT_BGRA;
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.width;
    image.height = picture.height;
    image.format = format;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error(image.message);
    bytes.resize(size);
    return bytes;
}

inline std::vector<uint8_t> encodeJpeg(const Picture &picture, int quality, bool grey = false) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&info);
    if (grey) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t *>(picture.row(info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> bytes(out, out + outSize);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

// Limited-range BT.601 YCbCr 4:2:0 of the pictures (chroma from the top
// left pixel of each 2x2 block), as a YUV4MPEG2 stream.
inline std::string y4mStream(const std::vector<Picture> &pictures,
                             const std::string &rate = "30:1") {
    const uint32_t w = pictures.at(0).width, h = pictures.at(0).height;
    std::string s = "YUV4MPEG2 W" + std::to_string(w) + " H" + std::to_string(h) + " F" + rate +
                    " Ip A1:1 C420jpeg\n";
    auto clampByte = [](double v) {
        return char(uint8_t(std::lround(v < 0 ? 0 : v > 255 ? 255 : v)));
    };
    for (const Picture &p : pictures) {
        s += "FRAME\n";
        std::string cb, cr;
        for (uint32_t y = 0; y < h; y++) {
            for (uint32_t x = 0; x < w; x++) {
                const uint8_t *px = p.row(y) + size_t(x) * 4;
                const double r = px[2], g = px[1], b = px[0];
                s += clampByte(16 + 0.256788 * r + 0.504129 * g + 0.097906 * b);
                if (y % 2 == 0 && x % 2 == 0) {
                    cb += clampByte(128 - 0.148223 * r - 0.290993 * g + 0.439216 * b);
                    cr += clampByte(128 + 0.439216 * r - 0.367788 * g - 0.071427 * b);
                }
            }
        }
        s += cb + cr;
    }
    return s;
}

// A sine of the given frequency (the same in every channel), 16-bit WAV.
inline void writeWav(const std::string &path, uint32_t rate, uint32_t channels, uint64_t frames,
                     double frequency = 440.0, int subtype = SF_FORMAT_PCM_16) {
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    info.samplerate = int(rate);
    info.channels = int(channels);
    info.format = SF_FORMAT_WAV | subtype;
    SNDFILE *file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error("cannot write " + path);
    std::vector<float> samples(size_t(frames) * channels);
    for (uint64_t f = 0; f < frames; f++)
        for (uint32_t c = 0; c < channels; c++)
            samples[f * channels + c] =
                float(0.5 * std::sin(2 * M_PI * frequency * double(f) / rate));
    sf_writef_float(file, samples.data(), sf_count_t(frames));
    sf_close(file);
}

// PSNR over blue, green and red of two pictures of the same size (rows
// 4 x width bytes apart); 99 for equal pictures.
inline double psnr(const uint8_t *a, const uint8_t *b, uint32_t width, uint32_t height) {
    double sum = 0;
    for (size_t i = 0; i < size_t(width) * height; i++)
        for (int c = 0; c < 3; c++) {
            const double d = double(a[i * 4 + c]) - b[i * 4 + c];
            sum += d * d;
        }
    if (sum == 0) return 99;
    return 10 * std::log10(255.0 * 255.0 / (sum / (double(width) * height * 3)));
}

}  // namespace qel::test
