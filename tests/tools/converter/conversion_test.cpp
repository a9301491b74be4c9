// TaviConv's conversions: PNG files hold exactly the decoder's pictures,
// WAV files its samples (or their conversions), over the chosen frames and
// times; existing outputs are kept unless /o or the user says otherwise.
#include "conversion.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sndfile.h>

#include <cstring>
#include <filesystem>

#include "clip_writer.h"
#include "command_line.h"
#include "qelutil_tavidec.h"
#include "support/scratch_dir.h"

namespace taviconv {
namespace {

using decoder_test::ClipSpec;

// Pixels are kept in BGRA byte order, matching the decoder's pictures, which the tests compare
// byte for byte.
struct Png {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> bgra;
};

// Uses libpng's simplified API, which needs a zeroed png_image with its version set. On an open
// failure it records a test failure and returns a 0 × 0 picture, so later size assertions fail
// rather than reading past the buffer.
Png readPng(const std::string &path) {
    Png result;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return result;
    }
    // The format is set before PNG_IMAGE_SIZE, so the buffer holds 4 bytes per pixel. The row
    // stride 0 passed below means packed rows.
    image.format = PNG_FORMAT_BGRA;
    result.width = image.width;
    result.height = image.height;
    result.bgra.resize(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, result.bgra.data(), 0, nullptr));
    return result;
}

struct Wav {
    SF_INFO info{};
    std::vector<int16_t> samples;
};

// libsndfile converts every sample format to interleaved 16-bit values. For 8-bit unsigned files
// the values differ from the raw bytes, which is why tests compare only rate, channels, format and
// length for those.
Wav readWav(const std::string &path) {
    Wav result;
    SNDFILE *file = sf_open(path.c_str(), SFM_READ, &result.info);
    if (!file) {
        // With a null handle, sf_strerror reports why the last sf_open failed.
        ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
        return result;
    }
    result.samples.resize(static_cast<size_t>(result.info.frames * result.info.channels));
    sf_readf_short(file, result.samples.data(), result.info.frames);
    sf_close(file);
    return result;
}

// The decoder's pictures and samples of a file, for comparison.
struct Decoded {
    TaviDecInfo info{};
    std::vector<std::vector<uint8_t>> pictures;
    std::vector<std::vector<int16_t>> tracks;
};

Decoded decode(const std::string &path) {
    Decoded d;
    TaviDecoder *decoder = TaviDecOpen(path.c_str(), TAVIDEC_PIXELS, nullptr, 0);
    EXPECT_NE(decoder, nullptr);
    if (!decoder) return d;
    TaviDecGetInfo(decoder, &d.info);
    TaviDecFrame frame;
    // Any result other than 1 ends the loop, so a decoding error just shortens pictures. SetUp
    // asserts the count.
    while (TaviDecNextFrame(decoder, &frame) == 1)
        d.pictures.emplace_back(
            frame.pixels, frame.pixels + size_t{4} * d.info.pictureWidth * d.info.pictureHeight);
    for (uint32_t t = 0; t < d.info.trackCount; ++t) {
        d.tracks.emplace_back();
        int16_t buffer[4096];
        int32_t got;
        // A return of 0 or a negative value ends the track.
        while ((got = TaviDecAudio(decoder, t, buffer, 4096)) > 0)
            d.tracks.back().insert(d.tracks.back().end(), buffer, buffer + got);
    }
    TaviDecClose(decoder);
    return d;
}

// Parses line as a command line and converts with a callback that returns true whatever it is
// given. A parse failure returns false with error set and nothing converted.
bool run(const std::string &line, ConversionReport &report, std::string &error) {
    ConversionOptions options;
    if (!readLine(line, options, error)) return false;
    return convert(
        options, [](const std::string &) { return true; }, report, error);
}

// A colour file with alpha, 6 frames at 10 per second and two tracks (22050
// Hz stereo, 11025 Hz mono).
class ConverterFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ClipSpec plan;
        plan.width = 40;
        plan.height = 24;
        plan.flags = 1000;
        plan.frames = 6;
        plan.rateNum = 10;
        plan.tracks = {{22050, 2, 4, {}}, {11025, 1, 4, {{1000, 4000}}}};
        input = dir.path("in.tav");
        decoder_test::writeClip(plan, input);
        decoded = decode(input);
        // A failed ASSERT in SetUp stops the test before its body runs.
        ASSERT_EQ(decoded.pictures.size(), 6u);
    }

    qel::test::ScratchDir dir;
    std::string input;
    Decoded decoded;
};

TEST_F(ConverterFiles, FrameRangeAndCropToPngFiles) {
    ConversionReport report;
    std::string error;
    const std::string out = dir.path("shot??.png");
    ASSERT_TRUE(run(input + " " + out + " /z /s2 /e4 /x3 /y5 /w20 /h100 /n-1", report, error))
        << error;
    EXPECT_EQ(report.pictures, 3u);
    EXPECT_FALSE(std::filesystem::exists(dir.path("shot01.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.path("shot05.png")));
    const uint32_t width = decoded.info.pictureWidth;
    for (uint32_t f = 2; f <= 4; ++f) {
        SCOPED_TRACE(f);
        const Png png = readPng(dir.path("shot0" + std::to_string(f) + ".png"));
        ASSERT_EQ(png.width, 20u);
        ASSERT_EQ(png.height, 24u - 5);
        // PNG row y must equal decoded row y + 5 from column 3. For y 0 that is byte ((0 + 5) × 40
        // + 3) × 4 = 812.
        for (uint32_t y = 0; y < png.height; ++y)
            ASSERT_EQ(0,
                      std::memcmp(&png.bgra[size_t{y} * 20 * 4],
                                  &decoded.pictures[f][((y + 5) * size_t{width} + 3) * 4], 20 * 4))
                << "row " << y;
    }
    EXPECT_TRUE(report.soundFiles.empty());
}

TEST_F(ConverterFiles, PngOutputWritesTheTracksBesideIt) {
    ConversionReport report;
    std::string error;
    // Without ? in the name, frames get four digits (clip0000 to clip0005) and tracks get -1 and
    // -2 suffixes.
    ASSERT_TRUE(run(input + " " + dir.path("clip.png") + " /z", report, error)) << error;
    EXPECT_EQ(report.pictures, 6u);
    EXPECT_TRUE(std::filesystem::exists(dir.path("clip0005.png")));
    ASSERT_EQ(report.soundFiles,
              (std::vector<std::string>{dir.path("clip-1.wav"), dir.path("clip-2.wav")}));
    for (size_t t = 0; t < 2; ++t) {
        const Wav wav = readWav(report.soundFiles[t]);
        EXPECT_EQ(wav.info.samplerate, t == 0 ? 22050 : 11025);
        EXPECT_EQ(wav.info.channels, t == 0 ? 2 : 1);
        // Without conversion switches the WAV holds exactly the decoder's samples.
        EXPECT_EQ(wav.samples, decoded.tracks[t]) << "track " << t;
    }
    // Nothing is left under a temporary name.
    for (const auto &entry : std::filesystem::directory_iterator(dir.dir()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST_F(ConverterFiles, SoundConversions) {
    const struct {
        const char *switches;
        int rate, channels, format;
        double seconds;  // expected length
    } cases[] = {
        {"/n1 /b8 /c1", 22050, 1, SF_FORMAT_PCM_U8, 0.6},
        {"/n2 /c2", 11025, 2, SF_FORMAT_PCM_16, 0.6},
        {"/n1 /r8000", 8000, 2, SF_FORMAT_PCM_16, 0.6},
        {"/n2 /j100 /k350", 11025, 1, SF_FORMAT_PCM_16, 0.25},
        {"/n1 /s2 /e3", 22050, 2, SF_FORMAT_PCM_16, 0.2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.switches);
        ConversionReport report;
        std::string error;
        const std::string out = dir.path("sound.wav");
        ASSERT_TRUE(run(input + " " + out + " /o " + c.switches, report, error)) << error;
        ASSERT_EQ(report.soundFiles, std::vector<std::string>{out});
        const Wav wav = readWav(out);
        EXPECT_EQ(wav.info.samplerate, c.rate);
        EXPECT_EQ(wav.info.channels, c.channels);
        EXPECT_EQ(wav.info.format & SF_FORMAT_SUBMASK, c.format);
        // A tolerance of 0.002 s is 44 sample frames at 22050 Hz.
        EXPECT_NEAR(static_cast<double>(wav.info.frames) / c.rate, c.seconds, 0.002);
    }
    // A range cut from the track is exactly the decoder's samples there.
    ConversionReport report;
    std::string error;
    ASSERT_TRUE(run(input + " " + dir.path("part.wav") + " /n2 /j100 /k350", report, error));
    const Wav part = readWav(dir.path("part.wav"));
    const std::vector<int16_t> &track = decoded.tracks[1];
    // 250 ms at 11025 Hz is 2756.25 samples, which must come out as 2756, the integer 11025 / 4.
    // 100 ms in gives 1102.5, and the cut starts at sample 1102.
    ASSERT_EQ(part.samples.size(), 11025u / 4);
    EXPECT_TRUE(std::equal(part.samples.begin(), part.samples.end(), track.begin() + 1102));
}

TEST_F(ConverterFiles, ExistingOutputsAreKeptWithoutOverwrite) {
    const std::string out = dir.path("keep.wav");
    qel::test::writeBytes(out, "precious");
    ConversionReport report;
    std::string error;
    // Nobody answers (stdin is not a terminal): the answer is No.
    EXPECT_FALSE(run(input + " " + out + " /n1", report, error));
    EXPECT_NE(error.find("not overwriting " + out), std::string::npos) << error;
    EXPECT_EQ(qel::test::readBytes(out),
              (std::vector<uint8_t>{'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
    // With /o the file is rewritten from track 1, which has 2 channels.
    EXPECT_TRUE(run(input + " " + out + " /n1 /o", report, error)) << error;
    EXPECT_EQ(readWav(out).info.channels, 2);
}

TEST_F(ConverterFiles, FileFaultsAndRangesOutsideTheFileAreReported) {
    const struct {
        std::string line;
        const char *message;
    } cases[] = {
        {input + " " + dir.path("a.png") + " /z /s6", "/s6: the file has 6 frames (0 to 5)"},
        {input + " " + dir.path("a.png") + " /z /x40", "lie outside the 40 x 24 picture"},
        {input + " " + dir.path("a.wav") + " /n3", "/n3: the file has 2 sound tracks"},
        {dir.path("missing.tav") + " " + dir.path("a.png") + " /z", "cannot open"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        ConversionReport report;
        std::string error;
        EXPECT_FALSE(run(c.line, report, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // A damaged frame stops the conversion with the decoder's message: the
    // last record cut to 12 bytes, the index and the file size made to match.
    std::vector<uint8_t> bytes = qel::test::readBytes(input);
    // A 44-byte header, 12 bytes for each of the two tracks, then 4-byte index entries. The entry
    // at lastEntry follows the six frame starts and holds the end of the last record. The entry
    // before it holds that record's start.
    const size_t index = 44 + 12 * 2, lastEntry = index + 4 * 6;  // two tracks
    uint32_t start;
    std::memcpy(&start, &bytes[lastEntry - 4], 4);
    // The record start is rounded down to a multiple of 4 and 12 is added. A start of 5000 gives
    // an end of 5012 and a size field of 5004.
    const uint32_t end = (start & ~3u) + 12, sizeMinus8 = end - 8;
    bytes.resize(end);
    std::memcpy(&bytes[lastEntry], &end, 4);
    std::memcpy(&bytes[4], &sizeMinus8, 4);
    qel::test::writeBytes(dir.path("cut.tav"), std::string(bytes.begin(), bytes.end()));
    ConversionReport report;
    std::string error;
    EXPECT_FALSE(run(dir.path("cut.tav") + " " + dir.path("cut.png") + " /z /n-1", report, error));
    // The first five frames are written before frame 5's error stops the run, and the message
    // names the frame.
    EXPECT_EQ(error.rfind("frame 5: ", 0), 0u) << error;
    EXPECT_EQ(report.pictures, 5u);
}

}  // namespace
}  // namespace taviconv
