// QELInfo's reports: a Tavi file's fields as the decoder and the frame index
// give them, data rates by the analysis program's arithmetic, Zarvel files,
// and damaged, older, cut and foreign files.
#include <gtest/gtest.h>

#include "file_report.h"
#include "info_files.h"
#include "model/frame_index.h"
#include "model/rate_series.h"
#include "qelutil_tavidec.h"

namespace qel::info {
namespace {

using testing::Bytes;
using testing::Word;

// Commas go in every three digits, working from the right, so each insert leaves the positions
// still to come unchanged. For example, 1234567 gets a comma at 4 and then at 1, giving
// "1,234,567". Values under 1000 start with at <= 0 and get no commas.
std::string Grouped(uint64_t value) {
    std::string digits = std::to_string(value);
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
    return digits;
}

// Sizes are checked against the decoder's own info and track fields rather than fixed numbers, so
// the encoder's output may change without this test breaking, as long as the report and the
// decoder agree.
TEST(InfoReport, ATaviFileIsDescribedAsItsHeaderIndexAndDecoderSay) {
    qel::test::ScratchDir dir;
    const std::string path = dir.path("clip.tav");
    decoder_test::writeClip(testing::TrackClip(), path);
    const InfoReport r = BuildReport(path);
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.faulty);
    EXPECT_EQ(r.kind, "Tavi file, version i");

    TaviDecoder *decoder = TaviDecOpen(path.c_str(), 0, nullptr, 0);
    ASSERT_NE(decoder, nullptr);
    TaviDecInfo info{};
    TaviDecGetInfo(decoder, &info);
    TaviDecTrack track{};
    TaviDecGetTrack(decoder, 0, &track);
    TaviDecClose(decoder);
    EXPECT_EQ(r.value("Header", "Magic"), "TAVi");
    // The report prints the header's size field, which is the whole file minus 8 bytes.
    EXPECT_EQ(r.value("Header", "File size - 8"), Grouped(info.fileSize - 8));
    EXPECT_EQ(r.value("Header", "Frames present"), "30");
    EXPECT_EQ(r.value("Header", "Largest frame"), Grouped(info.largestFrame) + " bytes");
    EXPECT_EQ(r.value("Header", "Stored picture"), "48 x 32");
    EXPECT_EQ(r.value("Header", "Frame rate"), "25/1 (25.000 frames per second)");
    EXPECT_EQ(r.value("Header", "Video flags"), "0x00000000: colour, no alpha");
    EXPECT_EQ(r.value("Sound track 1", "Identifier"), std::to_string(track.trackId));
    // TrackClip sets only the channel count, so this rate comes from the writer's default track.
    EXPECT_EQ(r.value("Sound track 1", "Sample rate"), "22,050 Hz");
    EXPECT_EQ(r.value("Sound track 1", "Channels"), "stereo");
    EXPECT_EQ(r.value("Sound track 1", "Largest packet"),
              Grouped(track.largestPacket) + " decoded bytes");

    const std::string frames = "Frames (counted from 0)";
    // 30 frames at 25 per second make 30 / 25 = 1.2 seconds.
    EXPECT_EQ(r.value(frames, "Duration"), "1.200 seconds (0:01.200)");
    EXPECT_EQ(r.value(frames, "Key frames"), "4 (frames 0, 9, 19, 29)");

    // The expected data rates are recomputed with the analysis program's own frame index and rate
    // series, so the report must match that program's arithmetic exactly.
    analysis::TFrameIndex index;
    ASSERT_EQ(analysis::ReadFrameIndex(path, index), analysis::ReadError::None);
    const analysis::RateSeries series = analysis::ComputeRateSeries(index, true);
    uint64_t total = 0;
    uint32_t largest = 0;
    // The strict > keeps the first of several equally large frames, which is the frame the report
    // must name.
    for (int32_t f = 0; f < 30; ++f) {
        total += index.SizeOf(f);
        if (index.SizeOf(f) > index.SizeOf(largest)) largest = uint32_t(f);
    }
    // The search starts from {0, 0} and uses a strict >, so it keeps the earliest window among
    // equal peaks.
    analysis::ChartPoint fullest{0, 0};
    for (const auto &p : series.Average)
        if (p.y > fullest.y) fullest = p;
    // The average is all bytes divided by the 1.2 seconds, done as total * 25 / 30 in integers, so
    // any fraction is dropped.
    EXPECT_EQ(r.value("Data rate", "Average"), Grouped(total * 25 / 30) + " bytes per second");
    EXPECT_EQ(r.value("Data rate", "Peak frame"),
              Grouped(uint64_t(series.PeakValue)) + " bytes per second (frame " +
                  std::to_string(largest) + ", " + Grouped(index.SizeOf(largest)) + " bytes)");
    // The report names the window's first frame as one less than the chart point's x.
    EXPECT_EQ(r.value("Data rate", "Peak one-second window"),
              Grouped(uint64_t(fullest.y)) + " bytes per second (25 frames from frame " +
                  std::to_string(int(fullest.x) - 1) + ")");
    EXPECT_EQ(r.value("Data rate", "All frames"), Grouped(total) + " bytes");
    EXPECT_EQ(r.value("Decoding", "Frames"), "every frame decodes (30)");
    EXPECT_EQ(r.value("Decoding", "Sound track 1"),
              "decodes: " + Grouped(track.declaredBytes) + " bytes (1.200 seconds of sound)");

    const std::string text = ReportText(r);
    // rfind at position 0 returns 0 only when text begins with this string, so this is a prefix
    // check on the report's layout.
    EXPECT_EQ(text.rfind(path + "\n  Tavi file, version i\n\nHeader\n  Magic ", 0), 0u) << text;
}

TEST(InfoReport, ScalingGrayscaleAndAlphaAreNamed) {
    qel::test::ScratchDir dir;
    const std::string path = dir.path("scaled.tav");
    decoder_test::ClipSpec clip;
    // The writer's default clip is 48 x 32 with 4 frames, and both halved sizes are checked
    // against that.
    clip.flags = 1104;  // width and height halved, grayscale, alpha
    decoder_test::writeClip(clip, path);
    const InfoReport r = BuildReport(path);
    EXPECT_EQ(r.value("Header", "Stored picture"), "24 x 16");
    EXPECT_EQ(r.value("Header", "Scaling mode"), "4 (width and height halved), shown as 48 x 32");
    EXPECT_EQ(r.value("Header", "Video flags"), "0x40120000: grayscale, alpha plane");
    EXPECT_EQ(r.value("Header", "Sound tracks"), "0");
    EXPECT_EQ(r.value("Decoding", "Frames"), "every frame decodes (4)");
}

// In the frame tables the two low bits of each entry are flags and the rest is the size. So 1001,
// 400, 600 and 2001 give sizes 1000, 400, 600 and 2000, making 4000 bytes in total, and the
// flagged frames 0 and 3 are the ZRV4 key frames expected below.
TEST(InfoReport, ZarvelFilesAreDescribedByTheirFrameIndex) {
    qel::test::ScratchDir dir;
    const std::string four = dir.path("a.zrv"), two = dir.path("b.zrv");
    testing::WriteFile(four, testing::ZarvelFile("ZRV4", -6667, {1001, 400, 600, 2001}));
    testing::WriteFile(two, testing::ZarvelFile("ZRV2", 100, {800, 801, 400}));

    const InfoReport r4 = BuildReport(four);
    ASSERT_EQ(r4.error, "");
    EXPECT_EQ(r4.kind, "Zarvel file, version 4");
    // A rate field of -6667 gives a frame time of 66.67 ms. That makes 100000 / 6667 = 14.999
    // frames per second, and four frames last 0.267 seconds.
    EXPECT_EQ(r4.value("Header", "Rate field"), "-6667 (minus the frame time in 1/100000 second)");
    EXPECT_EQ(r4.value("Header", "Frame time"), "66.67 ms (14.999 frames per second)");
    const std::string frames = "Frames (counted from 0)";
    EXPECT_EQ(r4.value(frames, "Frame count"), "4");
    EXPECT_EQ(r4.value(frames, "Duration"), "0.267 seconds (0:00.267)");
    EXPECT_EQ(r4.value(frames, "Key frames"), "2 (frames 0, 3)");
    // The peak comes out as 2000 bytes times 100000 / 6667, which truncates to 29,998 bytes per
    // second.
    EXPECT_EQ(r4.value("Data rate", "Peak frame"),
              Grouped(2000 * 100000 / 6667) + " bytes per second (frame 3, 2,000 bytes)");
    EXPECT_EQ(r4.value("Data rate", "All frames"), "4,000 bytes");
    EXPECT_EQ(r4.value("Decoding", "Frames"), "");  // only Tavi files are decoded

    const InfoReport r2 = BuildReport(two);
    // A ZRV2 rate field counts milliseconds, so three frames at 100 ms last 0.3 seconds.
    EXPECT_EQ(r2.value("Header", "Rate field"), "100 (milliseconds per frame)");
    EXPECT_EQ(r2.value(frames, "Key frames"), "not marked in a ZRV2 file");
    EXPECT_EQ(r2.value(frames, "Duration"), "0.300 seconds (0:00.300)");
}

TEST(InfoReport, DamagedOlderAndForeignFilesAreReportedAsSuch) {
    qel::test::ScratchDir dir;
    const std::string good = dir.path("good.tav");
    decoder_test::writeClip(testing::TrackClip(), good);
    const Bytes bytes = qel::test::readBytes(good);
    // The frame index follows the 44-byte header and one 12-byte table per sound track. TrackClip
    // has exactly one track.
    const size_t kIndex = 44 + 12;

    // Frame 12's Y plane overwritten: 12 to 18 fail, 19 (a key frame) decodes again.
    Bytes plane = bytes;
    // The masked index entry is frame 12's offset. Skipping the size field and the one sound
    // packet lands on the picture's size field, which counts from itself, so the fill covers the
    // plane data but leaves the field intact.
    size_t at = Word(plane, kIndex + 4 * 12) & ~3u;
    at += 4 + Word(plane, at);
    std::fill(plane.begin() + ptrdiff_t(at + 4), plane.begin() + ptrdiff_t(at + Word(plane, at)),
              0xA5);
    testing::WriteFile(dir.path("plane.tav"), plane);
    // Frames 12 through 18 make 7 failures, and the key frame 19 starts cleanly again.
    const InfoReport damaged = BuildReport(dir.path("plane.tav"));
    EXPECT_TRUE(damaged.faulty);
    EXPECT_EQ(
        damaged.value("Decoding", "Frames").rfind("7 of 30 frames fail; the first: frame 12", 0),
        0u)
        << damaged.value("Decoding", "Frames");

    // Version h: read like the others, not decoded.
    Bytes older = bytes;
    // Byte 3 is the version letter of the magic.
    older[3] = 'h';
    testing::WriteFile(dir.path("older.tav"), older);
    const InfoReport h = BuildReport(dir.path("older.tav"));
    EXPECT_FALSE(h.faulty);
    EXPECT_EQ(h.kind, "Tavi file, version h");
    EXPECT_EQ(h.value("Frames (counted from 0)", "Frame count"), "30");
    EXPECT_EQ(h.value("Decoding", "Frames"),
              "not checked: the decoder reads version i only, this file is version h");

    // A frame count the file can't hold: the header shows, the index is refused.
    Bytes counted = bytes;
    // Offset 8 holds the frame count and offset 40 the track count. 0x10000000 tracks at 12 bytes
    // each cannot fit in the file, so the header is shown but the index is marked unusable.
    testing::PutWord(counted, 8, 0x7FFFFFFF);
    testing::PutWord(counted, 40, 0x10000000);  // and a track count far past the end
    testing::WriteFile(dir.path("counted.tav"), counted);
    const InfoReport c = BuildReport(dir.path("counted.tav"));
    EXPECT_TRUE(c.faulty);
    EXPECT_EQ(c.value("Frame index", "Frame index"), "unusable: the file's header is damaged");
    EXPECT_EQ(c.value("Header", "Sound tracks"),
              "268,435,456 (the track tables run past the end of the file)");
    EXPECT_NE(c.value("Decoding", "File").find("can't be decoded"), std::string::npos);

    testing::WriteFile(dir.path("text.txt"), {'h', 'e', 'l', 'l', 'o', '\n'});
    EXPECT_EQ(BuildReport(dir.path("text.txt")).error,
              "the file is neither a Tavi nor a Zarvel video");
    EXPECT_EQ(BuildReport(dir.path("none.tav")).error, "the file cannot be opened");
    // A report for a file that cannot be opened is just the path followed by one indented error
    // line.
    EXPECT_EQ(ReportText(BuildReport(dir.path("none.tav"))),
              dir.path("none.tav") + "\n  error: the file cannot be opened\n");
    // Six bytes are far short of the 104 bytes before a Zarvel frame table, so the file is refused
    // with an error that names the format.
    testing::WriteFile(dir.path("short.zrv"), {'Z', 'R', 'V', '4', 0, 0});
    EXPECT_TRUE(BuildReport(dir.path("short.zrv")).error.find("Zarvel") != std::string::npos);
}

}  // namespace
}  // namespace qel::info
