/*
 * Checks how ReadFrameIndex turns Tavi and Zarvel files into a TFrameIndex, together with the name
 * helpers CompleteVideoPath and FileNameOf. The files are written by TaviFile and ZarvelFile into
 * a temporary folder, so each case sets only the header fields it needs. The rate cases fix the
 * frame time as 100000 divided by the frame rate and FramesPerSecond as the frame rate, both
 * truncated. Every refusal returns a ReadError and leaves the index as it was. KeyFrameText
 * numbers frames from 1.
 */
#include "model/frame_index.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>

#include "../common/video_files.h"
#include "model/video_path.h"

namespace qel::analysis {
namespace {

using testing::Frame;
using testing::TaviFile;
using testing::TempFolder;
using testing::ZarvelFile;

TEST(VideoPath, AddsTavOnlyWithoutAnExtension) {
    const std::pair<const char *, const char *> cases[] = {
        {"clip", "clip.tav"},
        {"/videos/clip", "/videos/clip.tav"},
        {"dir.v1/clip", "dir.v1/clip.tav"},
        {"C:\\dir.v1\\clip", "C:\\dir.v1\\clip.tav"},
        {"clip.zrv", "clip.zrv"},
        {"clip.", "clip."},
        {".hidden", ".hidden"},
        {"", ".tav"},
    };
    for (const auto &[name, path] : cases) EXPECT_EQ(CompleteVideoPath(name), path) << name;
    // FileNameOf keeps what follows the last slash.
    EXPECT_EQ(FileNameOf("/a/b.c/clip.tav"), "clip.tav");
    EXPECT_EQ(FileNameOf("clip.tav"), "clip.tav");
}

TEST(ReadFrameIndex, TaviTurnsOffsetsIntoSizesAndKeepsKeyFlags) {
    TempFolder dir("tavi");
    for (char version : {'f', 'g', 'h', 'i'}) {
        // Two track records move the frame index back 24 bytes; the zero-sized third frame shares
        // its offset with the fourth.
        TaviFile file{version, 30, 1, 2, {{10000, true}, {2000}, {0}, {4000, true}}};
        file.write(dir / "a.tav");
        TFrameIndex index;
        ASSERT_EQ(ReadFrameIndex((dir / "a.tav").string(), index), ReadError::None) << version;
        EXPECT_EQ(index.FrameCount, 4);
        EXPECT_EQ(index.FrameTime, 3333);
        EXPECT_EQ(index.FramesPerSecond, 30);
        EXPECT_TRUE(index.HasKeyFlags);
        // One entry per frame, then FramesPerSecond + 2 zero entries.
        ASSERT_EQ(index.Entries.size(), 4u + 30 + 2);
        // Each entry is the size with bit 0 set for a key frame: offsets 10000 apart give 10000,
        // plus 1 for the flag.
        EXPECT_EQ(index.Entries[0], 10001u);
        EXPECT_EQ(index.Entries[1], 2000u);
        EXPECT_EQ(index.Entries[2], 0u);
        EXPECT_EQ(index.Entries[3], 4001u);
        for (size_t i = 4; i < index.Entries.size(); ++i) EXPECT_EQ(index.Entries[i], 0u);
        EXPECT_EQ(index.SizeOf(0), 10000u);  // the flag is not part of the size
        EXPECT_EQ(KeyFrameText(index, 1), "Yes");
        EXPECT_EQ(KeyFrameText(index, 2), "No");
        EXPECT_EQ(KeyFrameText(index, 4), "Yes");
    }
}

TEST(ReadFrameIndex, ZarvelTablesAreSizesWithFlags) {
    TempFolder dir("zarvel");
    // Zarvel tables hold sizes directly; SizeOf drops the two low bits, so 2002 gives 2000, and
    // only bit 0 marks a key frame, so frame 2 is No.
    ZarvelFile{'4', 100, {10001, 2002, 3000}}.write(dir / "v4.zrv");
    TFrameIndex v4;
    ASSERT_EQ(ReadFrameIndex((dir / "v4.zrv").string(), v4), ReadError::None);
    EXPECT_TRUE(v4.HasKeyFlags);
    EXPECT_EQ(v4.SizeOf(0), 10000u);
    EXPECT_EQ(v4.SizeOf(1), 2000u);
    EXPECT_EQ(KeyFrameText(v4, 1), "Yes");
    EXPECT_EQ(KeyFrameText(v4, 2), "No");

    // Version 2 has no key flags: only the first frame is known to be one.
    ZarvelFile{'2', 100, {10001, 2001, 3001}}.write(dir / "v2.zrv");
    TFrameIndex v2;
    ASSERT_EQ(ReadFrameIndex((dir / "v2.zrv").string(), v2), ReadError::None);
    EXPECT_FALSE(v2.HasKeyFlags);
    EXPECT_EQ(KeyFrameText(v2, 1), "Yes");
    // Every entry here is odd, yet frames 2 and 3 give Unknown: bit 0 is ignored in version 2.
    EXPECT_EQ(KeyFrameText(v2, 2), "Unknown");
    EXPECT_EQ(KeyFrameText(v2, 3), "Unknown");
}

TEST(ReadFrameIndex, FrameTimeAndAveragingWindowFromTheRate) {
    TempFolder dir("rates");
    struct TaviRate {
        int32_t numerator, denominator, frameTime, perSecond;
    } tavi[] = {{30, 1, 3333, 30},
                {30000, 1001, 3336, 29},
                {25, 1, 4000, 25},
                {50, 2, 4000, 25},
                {100000, 1, 1, 100000}};
    for (const TaviRate &r : tavi) {
        TaviFile{'i', r.numerator, r.denominator, 0, {{100}}}.write(dir / "r.tav");
        TFrameIndex index;
        ASSERT_EQ(ReadFrameIndex((dir / "r.tav").string(), index), ReadError::None);
        EXPECT_EQ(index.FrameTime, r.frameTime) << r.numerator << "/" << r.denominator;
        EXPECT_EQ(index.FramesPerSecond, r.perSecond) << r.numerator << "/" << r.denominator;
    }
    struct ZarvelRate {
        int32_t field, frameTime, perSecond;
    } zarvel[] = {{100, 10000, 10}, {-6667, 6667, 14}, {40, 4000, 25}, {1000, 100000, 1}};
    for (const ZarvelRate &r : zarvel) {
        ZarvelFile{'2', r.field, {100}}.write(dir / "r.zrv");
        TFrameIndex index;
        ASSERT_EQ(ReadFrameIndex((dir / "r.zrv").string(), index), ReadError::None);
        EXPECT_EQ(index.FrameTime, r.frameTime) << r.field;
        EXPECT_EQ(index.FramesPerSecond, r.perSecond) << r.field;
    }
}

TEST(ReadFrameIndex, RefusesRatesThatCannotBeAveraged) {
    TempFolder dir("badrates");
    // Zero or negative parts are refused, as are rates under one frame per second and 200000/1,
    // whose frame time 100000 / 200000 truncates to 0.
    const std::pair<int32_t, int32_t> tavi[] = {{0, 1},     {30, 0}, {-30, 1},
                                                {30, -1},   {1, 2},  // below one frame per second
                                                {200000, 1}};        // frame time 0
    for (const auto &[numerator, denominator] : tavi) {
        TaviFile{'i', numerator, denominator, 0, {{100}}}.write(dir / "r.tav");
        TFrameIndex index;
        EXPECT_EQ(ReadFrameIndex((dir / "r.tav").string(), index), ReadError::BadFrameRate)
            << numerator << "/" << denominator;
    }
    // 1001 means a frame time of 100100 and -100001 one of 100001, both under one frame per
    // second; zero and both extremes are refused too.
    for (int32_t field : {0, 1001, -100001, INT32_MIN, INT32_MAX}) {
        ZarvelFile{'4', field, {100}}.write(dir / "r.zrv");
        TFrameIndex index;
        EXPECT_EQ(ReadFrameIndex((dir / "r.zrv").string(), index), ReadError::BadFrameRate)
            << field;
    }
}

TEST(ReadFrameIndex, RefusesWhatIsNoVideoAndLeavesTheIndexAlone) {
    TempFolder dir("refuse");
    // Tavi version 'e' and Zarvel version '3' are outside the versions read.
    TaviFile{'e', 30, 1, 0, {{100}}}.write(dir / "old.tav");
    ZarvelFile{'3', 100, {100}}.write(dir / "v3.zrv");
    std::ofstream(dir / "short.tav") << "TAV";
    std::ofstream(dir / "empty.tav");
    ::mkfifo((dir / "pipe.tav").c_str(), 0600);  // must not block
    // The header claims 1000 frames, far more than the short file can hold.
    TaviFile{'i', 30, 1, 0, {{100}}, 1000}.write(dir / "toomany.tav");
    TaviFile{'i', 30, 1, 0, {{100}}, uint32_t(-5)}.write(dir / "negative.tav");
    TaviFile{'i', 30, 1, -1, {{100}}}.write(dir / "tracks.tav");
    ZarvelFile{'4', 100, {100}, INT32_MAX}.write(dir / "toomany.zrv");

    // Missing files, an empty name and a FIFO give CannotOpen; unknown versions and files too
    // short for a signature give UnknownFormat; impossible frame or track counts give BadHeader.
    const std::pair<const char *, ReadError> cases[] = {
        {"missing.tav", ReadError::CannotOpen},  {"", ReadError::CannotOpen},
        {"pipe.tav", ReadError::CannotOpen},     {"old.tav", ReadError::UnknownFormat},
        {"v3.zrv", ReadError::UnknownFormat},    {"short.tav", ReadError::UnknownFormat},
        {"empty.tav", ReadError::UnknownFormat}, {"toomany.tav", ReadError::BadHeader},
        {"negative.tav", ReadError::BadHeader},  {"tracks.tav", ReadError::BadHeader},
        {"toomany.zrv", ReadError::BadHeader},
    };
    TFrameIndex index;
    // A marker: every refusal must return before the index is touched.
    index.FrameCount = 7;
    for (const auto &[name, error] : cases) {
        EXPECT_EQ(ReadFrameIndex((dir / name).string(), index), error) << name;
        EXPECT_EQ(index.FrameCount, 7) << name;
        EXPECT_FALSE(Describe(error).empty());
    }
}

TEST(ReadFrameIndex, MissingEntriesCountAsZeroAndSizesNeverWrap) {
    TempFolder dir("cut");
    // The header claims 20 frames; the index of the file stops after frame 1.
    TaviFile file{'i', 30, 1, 0, {{400, true}, {800}}};
    file.frameCount = 20;
    file.write(dir / "cut.tav");
    {
        std::ofstream pad(dir / "cut.tav", std::ios::binary | std::ios::app);
        pad << std::string(40, '\0');  // enough bytes for the count to be possible
    }
    TFrameIndex index;
    // The claimed 20 frames are accepted; entries past the written index read as zero.
    ASSERT_EQ(ReadFrameIndex((dir / "cut.tav").string(), index), ReadError::None);
    EXPECT_EQ(index.FrameCount, 20);
    EXPECT_EQ(index.SizeOf(0), 400u);
    EXPECT_EQ(index.SizeOf(1), 800u);
    // Frame 2 starts at the end offset; its own end is missing (0): no wrap.
    for (int i = 2; i < 20; ++i) EXPECT_EQ(index.SizeOf(i), 0u) << i;

    // Track records beyond the end of the file: the whole index is missing.
    TaviFile far{'i', 30, 1, 0, {{400}, {400}}};
    far.write(dir / "far.tav");
    testing::patch32(dir / "far.tav", 40, 100000000);  // the track count
    // The read still succeeds with the header's two frames, both sized zero.
    ASSERT_EQ(ReadFrameIndex((dir / "far.tav").string(), index), ReadError::None);
    EXPECT_EQ(index.FrameCount, 2);
    EXPECT_EQ(index.SizeOf(0), 0u);
    EXPECT_EQ(index.SizeOf(1), 0u);
}

TEST(ReadFrameIndex, GrowsTheTableForLongFiles) {
    // 40 minutes at 30 frames per second: 72000 frames.
    TempFolder dir("long");
    TaviFile file;
    // Sizes cycle from 0 to 3996 every 1000 frames, with a key frame every 30th; 72000 frames
    // carry frame numbers past 65535.
    for (uint32_t i = 0; i < 72000; ++i) file.frames.push_back({4 * (i % 1000), i % 30 == 0});
    file.write(dir / "long.tav");
    TFrameIndex index;
    ASSERT_EQ(ReadFrameIndex((dir / "long.tav").string(), index), ReadError::None);
    EXPECT_EQ(index.FrameCount, 72000);
    EXPECT_EQ(index.Entries.size(), 72000u + 30 + 2);
    // 71999 % 1000 = 999 and 65536 % 1000 = 536.
    EXPECT_EQ(index.SizeOf(71999), 4u * 999);
    EXPECT_EQ(index.SizeOf(65536), 4u * 536);
    EXPECT_EQ(KeyFrameText(index, 65551), "Yes");  // frame 65550 from 0
    EXPECT_EQ(KeyFrameText(index, 65552), "No");
}

TEST(KeyFrameText, OutsideTheTableIsUnknown) {
    TFrameIndex index;
    index.HasKeyFlags = true;
    index.FrameCount = 1;
    // One key frame followed by two zero entries; 0, -3 and 4, the last past the three entries,
    // give Unknown.
    index.Entries = {1, 0, 0};
    EXPECT_EQ(KeyFrameText(index, 1), "Yes");
    EXPECT_EQ(KeyFrameText(index, 0), "Unknown");
    EXPECT_EQ(KeyFrameText(index, -3), "Unknown");
    EXPECT_EQ(KeyFrameText(index, 4), "Unknown");
}

}  // namespace
}  // namespace qel::analysis
