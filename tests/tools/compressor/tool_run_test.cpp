// The Tavi program end to end: inputs of every kind compressed and read back
// through the decoder (frame count, picture content, sound length), hints,
// cancelling, and the faults that must leave nothing behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "media/input/video_input.h"
#include "support/media_fixtures.h"
#include "support/scratch_dir.h"
#include "tool_process.h"

namespace {

using qel::media::input::Picture;
using qel::test::Decoded;
using qel::test::makePicture;
using qel::test::runTool;
using qel::test::ScratchDir;

// Every picture compressed at a generous rate, without the contrast and
// smoothing filters, comes back at least this close.
constexpr double kPsnrFloor = 30.0;

// Writes picture PNG-encoded under name inside dir.
void writePng(const ScratchDir &dir, const std::string &name, const Picture &picture) {
    qel::test::writeFile(dir.path(name), qel::test::encodePng(picture));
}

// Only the top level of the directory is checked. The tool writes its output under a ".tmp" name
// first, as the cancel test watches for, so a file of that kind left here means a run did not tidy
// up.
bool hasTemporaryFiles(const ScratchDir &dir) {
    for (const auto &entry : std::filesystem::directory_iterator(dir.dir()))
        if (entry.path().extension() == ".tmp") return true;
    return false;
}

// EXPECT rather than ASSERT, so a test still goes on to check whatever frames were decoded before
// an error.
Decoded decodeOk(const std::string &name) {
    Decoded d = qel::test::decodeTavi(name);
    EXPECT_EQ(d.error, "");
    return d;
}

// Decoded frame f against the picture the media input gives for input frame
// source, cropped at x, y to the decoded size.
double framePsnr(const Decoded &d, uint32_t f, const Picture &source, uint32_t x = 0,
                 uint32_t y = 0) {
    // Copies a w × h window starting at column x and row y of source into a packed buffer of 4
    // bytes per pixel. With x 8, y 4 and a 32 × 16 result, window row r comes from source row 4 +
    // r, starting at byte 32. source must be at least x + w wide and y + h high.
    const uint32_t w = d.info.pictureWidth, h = d.info.pictureHeight;
    std::vector<uint8_t> window(size_t(w) * h * 4);
    for (uint32_t row = 0; row < h; row++)
        std::copy_n(source.row(y + row) + size_t(x) * 4, size_t(w) * 4,
                    &window[size_t(row) * w * 4]);
    // at() throws if the tool wrote fewer frames than the test asks about.
    return qel::test::psnr(d.pictures.at(f).data(), window.data(), w, h);
}

// The expected picture is read through the same media input the tool uses, so patterns, lists and
// built-in clips give the same frames without the test working them out by hand.
Picture inputFrame(const std::string &name, uint32_t index) {
    std::string error;
    auto input = qel::media::input::openVideoInput(name, error);
    Picture p;
    EXPECT_TRUE(input && input->readFrame(index, p, error)) << error;
    return p;
}

TEST(ToolRuns, PatternOfPicturesWithTheSoundBesideIt) {
    ScratchDir dir;
    for (uint32_t i = 1; i <= 8; i++) {
        char name[16];
        std::snprintf(name, sizeof name, "f%03u.png", i);
        writePng(dir, name, makePicture(48, 32, i));
    }
    qel::test::writeWav(dir.path("f.wav"), 22050, 1, 22050);
    const auto r = runTool(dir, {dir.path("f???.png*1-8"), dir.path("out.tav"), "/d1000000", "/n0",
                                 "/g0", "/l0", "/f10", "-q"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");  // quiet
    const Decoded d = decodeOk(dir.path("out.tav"));
    // Each input file gives one frame, and /f10 sets the rate to 10 per second.
    ASSERT_EQ(d.info.framesPresent, 8u);
    EXPECT_EQ(d.info.frameRateNum, 10u);
    for (uint32_t f = 0; f < 8; f++)
        EXPECT_GT(framePsnr(d, f, makePicture(48, 32, f + 1)), kPsnrFloor) << "frame " << f;
    ASSERT_EQ(d.tracks.size(), 1u);
    EXPECT_EQ(d.tracks[0].sampleRate, 22050u);
    // 22050 values per second × 2 bytes × 0.8 s = 35280 bytes. The sound is cut to the length of
    // the pictures.
    EXPECT_EQ(d.tracks[0].declaredBytes, 22050u * 2 * 8 / 10);  // the pictures' 0.8 seconds
    // audioValues counts 16-bit values, so doubling it gives bytes. This shows the whole declared
    // length decodes.
    EXPECT_EQ(d.audioValues[0] * 2, d.tracks[0].declaredBytes);
    EXPECT_FALSE(hasTemporaryFiles(dir));
}

TEST(ToolRuns, ListWithRangesAndLoopsAndAY4mWithConvertedSound) {
    ScratchDir dir;
    std::vector<Picture> clip;
    for (uint32_t i = 1; i <= 6; i++) clip.push_back(makePicture(48, 32, i));
    qel::test::writeBytes(dir.path("c.y4m"), qel::test::y4mStream(clip, "15:1"));
    qel::test::writeWav(dir.path("c.wav"), 8000, 2, 8000);
    writePng(dir, "i.png", makePicture(48, 32, 7));
    // Relative names inside the list resolve against the list's directory, since the tool is given
    // only absolute paths.
    qel::test::writeBytes(dir.path("l.lst"), "c.y4m /S1 /E2 /L2\ni.png\n");

    auto r = runTool(
        dir, {dir.path("l.lst"), dir.path("list.tav"), "/d1000000", "/n0", "/g0", "/l-1", "-q"});
    ASSERT_EQ(r.status, 0) << r.err;
    Decoded d = decodeOk(dir.path("list.tav"));
    ASSERT_EQ(d.info.framesPresent, 5u);
    EXPECT_EQ(d.info.frameRateNum, 15u);
    // c.wav sits beside c.y4m, yet /l-1 leaves the file with no sound track.
    EXPECT_EQ(d.info.trackCount, 0u);
    for (uint32_t f = 0; f < 5; f++)
        EXPECT_GT(framePsnr(d, f, inputFrame(dir.path("l.lst"), f)), kPsnrFloor) << "frame " << f;

    // /a5: 6 frames at 15 per second become 2 at 5, showing input frames 0 and 3.
    r = runTool(dir, {dir.path("c.y4m"), dir.path("y4m.tav"), "/d1000000", "/n0", "/g0", "/a5",
                      "/r11025", "/b8", "/c1", "-q"});
    ASSERT_EQ(r.status, 0) << r.err;
    d = decodeOk(dir.path("y4m.tav"));
    ASSERT_EQ(d.info.framesPresent, 2u);
    EXPECT_GT(framePsnr(d, 1, inputFrame(dir.path("c.y4m"), 3)), kPsnrFloor);
    ASSERT_EQ(d.tracks.size(), 1u);
    EXPECT_EQ(d.tracks[0].sampleRate, 11025u);
    EXPECT_EQ(d.tracks[0].channels, 1u);
    EXPECT_EQ(d.tracks[0].sourceBits, 8u);
    // 11025 Hz × 2 bytes × 2 frames ÷ 5 per second = 8820 bytes, that is 0.4 s of mono
    // 8-bit-source sound.
    EXPECT_EQ(d.tracks[0].declaredBytes, 11025u * 2 * 2 / 5);
    EXPECT_EQ(d.audioValues[0] * 2, d.tracks[0].declaredBytes);
}

TEST(ToolRuns, CropAndFrameRange) {
    ScratchDir dir;
    for (uint32_t i = 0; i < 10; i++)
        writePng(dir, "c" + std::to_string(i) + ".png", makePicture(64, 48, i + 1));
    // c? matches the single digits c0 to c9.
    const std::string input = dir.path("c?.png*0-9");
    const auto r = runTool(dir, {input, dir.path("c.tav"), "/x8", "/y4", "/w32", "/h16", "/s2",
                                 "/e7", "/d1000000", "/n0", "/g0", "-q"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Decoded d = decodeOk(dir.path("c.tav"));
    // /s2 to /e7 inclusive gives frames 2 to 7, six in all. Decoded frame f is input frame 2 + f,
    // compared at the crop's corner (8, 4).
    ASSERT_EQ(d.info.framesPresent, 6u);
    ASSERT_EQ(d.info.pictureWidth, 32u);
    ASSERT_EQ(d.info.pictureHeight, 16u);
    for (uint32_t f = 0; f < 6; f++)
        EXPECT_GT(framePsnr(d, f, inputFrame(input, 2 + f), 8, 4), kPsnrFloor) << "frame " << f;
}

TEST(ToolRuns, TheBuiltInClipWithItsSound) {
    ScratchDir dir;
    const std::string clip = "builtin:clip:64x48:1";
    const auto r = runTool(dir, {clip, dir.path("b.tav"), "/s3"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Tavi: wrote '"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("22050 Hz stereo"), std::string::npos) << r.out;
    const Decoded d = decodeOk(dir.path("b.tav"));
    // The last decoded frame, 26, matches input frame 29, so /s3 dropped frames 0 to 2.
    ASSERT_EQ(d.info.framesPresent, 27u);
    ASSERT_EQ(d.info.pictureWidth, 64u);
    // The clip's fine texture costs more than the default rate buys, and the
    // filters smooth it: this only shows the frames are the right ones.
    EXPECT_GT(framePsnr(d, 26, inputFrame(clip, 29)), 20.0);
    ASSERT_EQ(d.tracks.size(), 1u);
    // 22050 Hz × 4 bytes per stereo 16-bit sample × 27 frames ÷ 30 per second = 79380 bytes.
    EXPECT_EQ(d.tracks[0].declaredBytes, 22050u * 4 * 27 / 30);
    EXPECT_EQ(d.audioValues[0] * 2, d.tracks[0].declaredBytes);
}

TEST(ToolRuns, HintsSteerFrameSizesAndKeyFrames) {
    ScratchDir dir;
    for (uint32_t i = 0; i < 12; i++)
        writePng(dir, "h" + std::to_string(10 + i) + ".png", makePicture(48, 32, i + 1));
    const std::string hints = dir.path("hints.txt");
    // Frames 0 to 5 are given 300 and frames 6 to 11 are given 400000. The second line carries two
    // more fields, which tie in with the key-frame checks below.
    qel::test::writeBytes(hints, "0 5 300\n6 11 400000 0 1\n");
    const auto r = runTool(dir, {dir.path("h??.png*10-21"), dir.path("h.tav"), "/d20000", "/k0",
                                 "/f10", "/@*" + hints, "/#77", "-q"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Decoded d = decodeOk(dir.path("h.tav"));
    ASSERT_EQ(d.frames.size(), 12u);
    uint64_t low = 0, high = 0;
    for (uint32_t f = 0; f < 6; f++) low += d.frames[f].recordBytes;
    for (uint32_t f = 6; f < 12; f++) high += d.frames[f].recordBytes;
    // The hint sizes differ by far more than a factor of two, so this margin allows for the rate
    // control not meeting them exactly.
    EXPECT_GT(high, 2 * low);
    // A key frame at 6 and none at 5 show the key frame follows the second hint line's range.
    EXPECT_EQ(d.frames[6].key, 1u);
    EXPECT_EQ(d.frames[5].key, 0u);
    EXPECT_FALSE(std::filesystem::exists(hints));  // '*': written for this run alone
}

TEST(ToolRuns, BadInputsGiveOneLineAndLeaveNothingBehind) {
    ScratchDir dir;
    const Picture good = makePicture(16, 16, 1);
    writePng(dir, "good.png", good);
    writePng(dir, "s1.png", good);
    writePng(dir, "s2.png", makePicture(16, 18, 2));
    qel::test::writeBytes(dir.path("bad.png"), "this is no picture");
    // A picture whose header is sound but whose pixels end early: found only
    // while compressing.
    std::vector<uint8_t> cut = qel::test::encodePng(makePicture(16, 16, 3));
    // Removing the last 30 bytes keeps the header readable, so opening succeeds and the fault
    // surfaces only while frames are compressed.
    cut.resize(cut.size() - 30);
    qel::test::writeFile(dir.path("cut.png"), cut);
    // The looped good.png is compressed before cut.png fails, so the run fails after output has
    // already begun.
    qel::test::writeBytes(dir.path("late.lst"), "good.png /L3\ncut.png\n");
    qel::test::writeBytes(dir.path("kept.tav"), "keep me");

    // Each case gives the arguments, the expected exit status (2 for an unreadable switch value, 1
    // for the others) and a piece of text the message must contain.
    const struct {
        std::vector<std::string> args;
        int status;
        const char *says;
    } cases[] = {
        {{dir.path("none.png"), dir.path("o.tav")}, 1, "none.png"},
        {{dir.path("bad.png"), dir.path("o.tav")}, 1, "bad.png"},
        {{dir.path("s?.png*1-2"), dir.path("o.tav")}, 1, "must agree in size"},
        {{dir.path("good.png"), dir.path("o.tav"), "/dabc"}, 2, "/d: 'abc'"},
        {{dir.path("good.png"), dir.path("o.tav"), "/x20"}, 1, "outside the 16x16 picture"},
        {{dir.path("good.png"), dir.path("no/o.tav")}, 1, "does not exist"},
        {{dir.path("good.png"), dir.path("kept.tav")}, 1, "exists; add /o"},
        {{dir.path("good.png"), dir.path("good.png"), "/o"}, 1, "is the input"},
        {{dir.path("good.png"), dir.path("o.tav"), "/@" + dir.path("nohints")}, 1, "nohints"},
        {{dir.path("late.lst"), dir.path("o.tav"), "/l-1"}, 1, "cut.png"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.says);
        const auto r = runTool(dir, c.args);
        EXPECT_EQ(r.status, c.status);
        // rfind at position 0 returning 0 means err starts with "Tavi: ".
        EXPECT_EQ(r.err.rfind("Tavi: ", 0), 0u) << r.err;
        // Exactly one newline means the error is a single line.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // Checked after every case, so each failing run, including the late one, leaves no o.tav
        // and no temporary file.
        EXPECT_FALSE(std::filesystem::exists(dir.path("o.tav")));
        EXPECT_FALSE(hasTemporaryFiles(dir));
    }
    // Refusing without /o left the existing file byte for byte.
    const std::vector<uint8_t> kept = qel::test::readBytes(dir.path("kept.tav"));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "keep me");

    // With /o the same output is replaced by a valid one-frame file.
    const auto r = runTool(dir, {dir.path("good.png"), dir.path("kept.tav"), "/o", "-q"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(decodeOk(dir.path("kept.tav")).info.framesPresent, 1u);
}

TEST(ToolRuns, CtrlCKeepsAValidFileOfTheFramesWritten) {
    ScratchDir dir;
    const std::string out = dir.path("c.tav");
    qel::test::ToolProcess tool(dir, {"builtin:clip:64x48:300", out, "/p2", "/d200000"});
    // Wait until frames are in the file: past its header and 36 KB of index,
    // and past the first write of the 128 KB buffer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code missing;
        // The error_code overload returns without throwing while the temporary file does not exist
        // yet.
        const auto size = std::filesystem::file_size(out + ".tmp", missing);
        if (!missing && size > 100000) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    tool.signal(SIGINT);
    const auto r = tool.wait();
    // 130 is 128 + SIGINT, as ToolProcess::wait maps a death by signal.
    EXPECT_EQ(r.status, 130) << r.err;
    EXPECT_NE(r.err.find("cancelled"), std::string::npos) << r.err;
    const Decoded d = decodeOk(out);
    EXPECT_GT(d.info.framesPresent, 0u);
    EXPECT_LT(d.info.framesPresent, 9000u);
    // Every frame the header counts can be decoded, so the header was finished for the frames
    // actually written.
    EXPECT_EQ(d.pictures.size(), d.info.framesPresent);
    EXPECT_FALSE(hasTemporaryFiles(dir));
}

TEST(ToolRuns, HelpListsTheSwitches) {
    ScratchDir dir;
    const auto r = runTool(dir, {"--help"});
    EXPECT_EQ(r.status, 0);
    // Each string must appear somewhere in the help text printed on stdout.
    for (const char *item : {"/d", "/m", "/@", "/#", "/k", "/j", "-q", "builtin:clip", "*1-20"})
        EXPECT_NE(r.out.find(item), std::string::npos) << item;
}

}  // namespace
