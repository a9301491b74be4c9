// Picture inputs by name: sequences, YUV4MPEG2, raw pictures, the built-in
// clip and list files; frame counts, rates, content and the faults opening
// and reading report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/input/builtin_clip.h"
#include "media/input/video_input.h"
#include "media/input/y4m_format.h"
#include "support/media_fixtures.h"
#include "support/scratch_dir.h"

namespace {

using namespace qel::media::input;
using qel::test::makePicture;

// Records a test failure with the error text when opening fails, and returns the input or null.
std::unique_ptr<VideoInput> open(const std::string &name) {
    std::string error;
    auto input = openVideoInput(name, error);
    EXPECT_TRUE(input) << error;
    return input;
}

// Expects opening to fail with a single-line error, and returns that error so the caller can
// search it.
std::string openError(const std::string &name) {
    std::string error;
    EXPECT_FALSE(openVideoInput(name, error)) << name;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    return error;
}

// On a read failure the test fails and a default Picture is returned.
Picture frame(VideoInput &input, uint32_t index) {
    Picture p;
    std::string error;
    EXPECT_TRUE(input.readFrame(index, p, error)) << error;
    return p;
}

// Pictures that tell their seed by their colours.
double similarity(const Picture &a, const Picture &b) {
    // PSNR over the BGRA pixels at a's size. Identical pictures give 99, which the tests below
    // compare against exactly.
    return qel::test::psnr(a.bgra.data(), b.bgra.data(), a.width, a.height);
}

TEST(Y4mHeaders, ParametersAndRefusals) {
    Y4mFormat f;
    std::string error;
    // With 4:2:2 only the width is halved: the chroma planes are 17x17 (33 rounded up), so a frame
    // is 33*17 + 2*17*17 bytes.
    ASSERT_TRUE(parseY4mHeader("YUV4MPEG2 W33 H17 F30000:1001 It A1:1 C422 XYSCSS=422", f, error));
    EXPECT_EQ(f.width, 33u);
    EXPECT_EQ(f.rateNum, 30000u);
    EXPECT_EQ(f.rateDen, 1001u);
    EXPECT_EQ(f.frameBytes(), 33u * 17 + 2u * 17 * 17);
    ASSERT_TRUE(parseY4mHeader("YUV4MPEG2 W33 H17", f, error));
    EXPECT_EQ(f.frameBytes(), 33u * 17 + 2u * 17 * 9);  // 4:2:0 by default, sizes rounded up
    // A header without F gives a rate of 0.
    EXPECT_EQ(f.rateNum, 0u);
    // Refused: a missing width, 10-bit chroma, a non-numeric width, width 99999, the wrong magic,
    // and the magic with extra letters.
    for (const char *header : {"YUV4MPEG2 H17", "YUV4MPEG2 W33 H17 C420p10", "YUV4MPEG2 Wx H17",
                               "YUV4MPEG2 W99999 H17", "YUV4MPEG W33 H17", "YUV4MPEG2X W3 H3"}) {
        SCOPED_TRACE(header);
        EXPECT_FALSE(parseY4mHeader(header, f, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(Y4mHeaders, RangesOfTheSamples) {
    Y4mFormat limited, full;
    std::string error;
    ASSERT_TRUE(parseY4mHeader("YUV4MPEG2 W2 H1 Cmono", limited, error));
    ASSERT_TRUE(parseY4mHeader("YUV4MPEG2 W2 H1 Cmono XCOLORRANGE=FULL", full, error));
    const uint8_t planes[] = {16, 235};
    Picture p;
    // Limited range stretches 16..235 to 0..255; bytes 0 and 4 are the blue of the two pixels.
    y4mToPicture(limited, planes, p);
    EXPECT_EQ(p.bgra[0], 0);
    EXPECT_EQ(p.bgra[4], 255);
    // Full range keeps the values; byte 6 is the red of the second pixel.
    y4mToPicture(full, planes, p);
    EXPECT_EQ(p.bgra[0], 16);
    EXPECT_EQ(p.bgra[6], 235);
}

TEST(Y4mInputs, FramesInAnyOrderAndDamagedStreams) {
    qel::test::ScratchDir dir;
    const std::vector<Picture> pictures = {makePicture(16, 8, 1), makePicture(16, 8, 2),
                                           makePicture(16, 8, 3)};
    const std::string stream = qel::test::y4mStream(pictures, "25:1");
    qel::test::writeBytes(dir.path("c.y4m"), stream);
    auto input = open(dir.path("c.y4m"));
    ASSERT_TRUE(input);
    EXPECT_EQ(input->frameCount(), 3u);
    EXPECT_EQ(input->rate().num, 25u);
    // Each 16x8 4:2:0 frame is 128 luma bytes plus two 8x4 chroma planes, so 192 bytes per frame.
    EXPECT_EQ(input->originalBytes(), 3u * (16 * 8 + 2 * 8 * 4));
    // The third frame is read before the first, so reads need not be in order.
    const Picture third = frame(*input, 2), first = frame(*input, 0);
    EXPECT_GT(similarity(third, pictures[2]), 30.0);
    EXPECT_GT(similarity(first, pictures[0]), 30.0);
    // Frame 0 must be closer to its own picture than to picture 2 by at least 5 dB.
    EXPECT_LT(similarity(first, pictures[2]), similarity(first, pictures[0]) - 5);
    Picture p;
    std::string error;
    EXPECT_FALSE(input->readFrame(3, p, error));

    // Dropping the last byte cuts frame 2, and opening already reports it, so every frame is
    // checked when the input is opened.
    qel::test::writeBytes(dir.path("cut.y4m"), stream.substr(0, stream.size() - 1));
    EXPECT_NE(openError(dir.path("cut.y4m")).find("frame 2 is cut short"), std::string::npos);
    std::string bad = stream;
    // Searching from byte 50, past the first marker, damages the marker of frame 1.
    bad.replace(bad.find("FRAME", 50), 5, "FRAMX");
    qel::test::writeBytes(dir.path("bad.y4m"), bad);
    EXPECT_NE(openError(dir.path("bad.y4m")).find("frame 1"), std::string::npos);
    qel::test::writeBytes(dir.path("empty.y4m"), "YUV4MPEG2 W4 H4\n");
    EXPECT_NE(openError(dir.path("empty.y4m")).find("no frames"), std::string::npos);
}

TEST(PictureSequences, PatternsCheckEveryMemberWhenOpened) {
    qel::test::ScratchDir dir;
    for (uint32_t i = 3; i <= 6; i++) {
        const std::string name = dir.path("s" + std::to_string(i) + ".png");
        qel::test::writeFile(name, qel::test::encodePng(makePicture(12, 10, i)));
    }
    qel::test::writeFile(dir.path("s7.png"), qel::test::encodePng(makePicture(12, 11, 7)));
    // ? stands for the number, and *4-6 picks s4 to s6, so frame 1 is s5.
    auto input = open(dir.path("s?.png*4-6"));
    ASSERT_TRUE(input);
    EXPECT_EQ(input->frameCount(), 3u);
    EXPECT_FALSE(input->rate().known());
    EXPECT_EQ(similarity(frame(*input, 1), makePicture(12, 10, 5)), 99);

    // Taking in s7, whose size differs, makes opening fail and name that member's size.
    EXPECT_NE(openError(dir.path("s?.png*3-8")).find("s7.png' is 12x11"), std::string::npos);
    EXPECT_NE(openError(dir.path("s?.png*2-3")).find("s2.png"), std::string::npos);
    // A reversed range names no pictures.
    EXPECT_NE(openError(dir.path("s?.png*5-4")).find("names no pictures"), std::string::npos);
    qel::test::writeBytes(dir.path("s8.png"), "not a picture");
    EXPECT_NE(openError(dir.path("s?.png*8")).find("s8.png"), std::string::npos);
}

TEST(OtherInputs, RawPicturesAndTheBuiltInClip) {
    qel::test::ScratchDir dir;
    std::vector<uint8_t> raw;
    for (uint32_t i = 0; i < 2; i++) {
        const Picture p = makePicture(6, 4, i);
        raw.insert(raw.end(), p.bgra.begin(), p.bgra.end());
    }
    qel::test::writeFile(dir.path("r.bgra"), raw);
    // bgra:WIDTHxHEIGHT:path reads raw BGRA frames; two 6x4 pictures give 2 frames.
    auto input = open("bgra:6x4:" + dir.path("r.bgra"));
    ASSERT_TRUE(input);
    EXPECT_EQ(input->frameCount(), 2u);
    EXPECT_EQ(similarity(frame(*input, 1), makePicture(6, 4, 1)), 99);
    // The 192-byte file is not a whole number of 5x4 frames of 80 bytes.
    EXPECT_NE(openError("bgra:5x4:" + dir.path("r.bgra")).find("whole number"), std::string::npos);
    EXPECT_NE(openError("bgra:6by4:" + dir.path("r.bgra")).find("bgra:WIDTHxHEIGHT"),
              std::string::npos);

    auto clip = open("builtin:clip:64x48:2");
    ASSERT_TRUE(clip);
    // Two seconds at 30 frames per second gives 60 frames.
    EXPECT_EQ(clip->frameCount(), 60u);
    EXPECT_EQ(clip->rate().num, 30u);
    EXPECT_EQ(similarity(frame(*clip, 7), frame(*clip, 7)), 99);
    // Frames 7 and 30 differ, so the clip changes over time.
    EXPECT_LT(similarity(frame(*clip, 7), frame(*clip, 30)), 40);
    EXPECT_TRUE(open("builtin:clip"));
    // Each error repeats the bad name.
    for (const char *bad : {"builtin:clip:64x", "builtin:clip:64x48:0", "builtin:clip:0x48"})
        EXPECT_NE(openError(bad).find(bad), std::string::npos);
}

TEST(ListInputs, RangesLoopsAndPatternsMakeOneInput) {
    qel::test::ScratchDir dir;
    std::vector<Picture> clip;
    for (uint32_t i = 0; i < 4; i++) clip.push_back(makePicture(16, 8, 1 + i));
    qel::test::writeBytes(dir.path("c.y4m"), qel::test::y4mStream(clip, "15:1"));
    for (uint32_t i = 1; i <= 2; i++)
        qel::test::writeFile(dir.path("p" + std::to_string(i) + ".png"),
                             qel::test::encodePng(makePicture(16, 8, 4 + i)));
    // Names relative to the list's folder.
    qel::test::writeBytes(dir.path("a.lst"), "c.y4m /S1 /E2 /L2\np?.png*1-2\nc.y4m /S3\n");
    auto input = open(dir.path("a.lst"));
    ASSERT_TRUE(input);
    EXPECT_EQ(input->frameCount(), 2u * 2 + 2 + 1);
    // The rate comes from the y4m stream, since the pictures carry none.
    EXPECT_EQ(input->rate().num, 15u);
    const uint32_t expectedSeeds[] = {2, 3, 2, 3, 5, 6, 4};
    for (uint32_t f = 0; f < 7; f++) {
        SCOPED_TRACE(f);
        EXPECT_GT(similarity(frame(*input, f), makePicture(16, 8, expectedSeeds[f])), 30.0);
    }

    qel::test::writeFile(dir.path("big.png"), qel::test::encodePng(makePicture(17, 8, 1)));
    // Faults: a picture of another size, ranges past the 4 frames, a missing file, a list naming
    // itself, and a list with only a comment.
    const struct {
        const char *lines;
        const char *says;
    } faults[] = {
        {"c.y4m\nbig.png\n", "line 2: 'big.png' is 17x8"},
        {"c.y4m /S2 /E9\n", "line 1: the range /S2 /E9"},
        {"c.y4m /S4\n", "line 1: the range"},
        {"missing.png\n", "line 1: '"},
        {"a.lst\n", "another list file"},
        {"# nothing\n", "names no inputs"},
    };
    for (const auto &fault : faults) {
        SCOPED_TRACE(fault.lines);
        qel::test::writeBytes(dir.path("f.lst"), fault.lines);
        EXPECT_NE(openError(dir.path("f.lst")).find(fault.says), std::string::npos)
            << openError(dir.path("f.lst"));
    }
}

TEST(CompanionSounds, TakeTheInputsNameWithoutItsNumberMarks) {
    // The ? marks and the range are dropped and the extension becomes .wav. Dots in folder names
    // are kept, the bgra prefix is removed, and built-in names stay unchanged.
    EXPECT_EQ(companionSoundName("img????.png*1-20"), "img.wav");
    EXPECT_EQ(companionSoundName("dir.v2/clip.y4m"), "dir.v2/clip.wav");
    EXPECT_EQ(companionSoundName("dir.v2/clip"), "dir.v2/clip.wav");
    EXPECT_EQ(companionSoundName("bgra:64x48:/x/raw.bin"), "/x/raw.wav");
    EXPECT_EQ(companionSoundName("builtin:clip:64x48"), "builtin:clip:64x48");
}

}  // namespace
