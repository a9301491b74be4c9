// Playback on a manual clock with the null sound output: every frame at its
// time, loops, skipping to keep up, the keys and the focus, waits for data
// at a simulated read speed, and damaged files ending playback cleanly.
#include "playback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/frame_index.h"
#include "model/rate_series.h"
#include "player_clips.h"
#include "qelutil_tavidec.h"

namespace qel::player {
namespace {

using testing::DecodeAll;
using testing::Harness;
using testing::OptionsOf;
using testing::Range;
using testing::ShortClip;
using testing::SoundClip;

constexpr int64_t kStart = 1000000;  // the harness's clock at open
constexpr int64_t kSample = 1000000 / 22050 + 1;

analysis::TFrameIndex IndexOf(const std::string &path) {
    analysis::TFrameIndex index;
    EXPECT_EQ(analysis::ReadFrameIndex(path, index), analysis::ReadError::None);
    return index;
}

uint64_t TotalBytes(const analysis::TFrameIndex &index) {
    uint64_t total = 0;
    for (int32_t f = 0; f < index.FrameCount; ++f) total += index.SizeOf(f);
    return total;
}

// The picture shown, with alpha set as the player sets it.
std::vector<uint8_t> Opaque(std::vector<uint8_t> pixels) {
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

class Timing : public ::testing::TestWithParam<bool> {};

// Each frame shows when its time comes, measured on the clock: with sound
// the clock is the sound played, so a frame shows within one sample of its
// time; without sound exactly at it.
TEST_P(Timing, EveryFrameShowsAtItsTime) {
    const bool sound = GetParam();
    Harness h(OptionsOf({SoundClip()}), sound);
    ASSERT_TRUE(h.playback.open()) << h.playback.error();
    h.run();
    EXPECT_TRUE(h.playback.finished());
    EXPECT_EQ(h.playback.error(), "");
    EXPECT_EQ(h.framesOf(FrameEvent::Shown), Range(0, 40));
    EXPECT_TRUE(h.of(FrameEvent::Skipped).empty());

    int64_t worst = 0, sum = 0;
    for (const FrameEvent &e : h.of(FrameEvent::Shown)) {
        const int64_t late = e.clock - (kStart + FrameStart(e.frame, {25, 1}));
        EXPECT_GE(late, 0) << "frame " << e.frame;
        worst = std::max(worst, late);
        sum += late;
    }
    EXPECT_LE(worst, sound ? kSample : 0);
    ::testing::Test::RecordProperty("worst_lateness_us", std::to_string(worst));
    ::testing::Test::RecordProperty("mean_lateness_us", std::to_string(sum / 40));
    const std::vector<FrameEvent> ended = h.of(FrameEvent::FileEnded);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_NEAR(double(ended[0].clock), double(kStart + 1600000), double(kSample));

    const PlayStatistics &s = h.playback.statistics();
    EXPECT_EQ(s.framesShown, 40u);
    EXPECT_EQ(s.playedMicros, 1600000);
    EXPECT_EQ(s.bytesPlayed, TotalBytes(IndexOf(SoundClip())));
    const std::string summary = h.playback.summaryText();
    EXPECT_NE(summary.find("Frames shown: 40 of 40"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Average data rate: " + Grouped(s.bytesPlayed * 1000000 / 1600000)),
              std::string::npos)
        << summary;
}

INSTANTIATE_TEST_SUITE_P(Player, Timing, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "WithSound" : "Silent"; });

TEST(Playback, ThePicturesAreTheDecodersAsTheScalingChoiceShowsThem) {
    const std::vector<std::vector<uint8_t>> decoded = DecodeAll(ShortClip());
    ASSERT_EQ(decoded.size(), 6u);
    for (const char *mode : {"/a0", "/a7", "/a105"}) {
        SCOPED_TRACE(mode);
        Harness h(OptionsOf({ShortClip(), mode}));
        ASSERT_TRUE(h.playback.open());
        const PlayerOptions &o = h.playback.options();
        const PictureGeometry geometry{32, 16, 32, 32};
        h.run(kStart + 250000);  // frames 0, 1 and 2 at 10 per second
        ASSERT_EQ(h.framesOf(FrameEvent::Shown), Range(0, 3));
        Picture expected;
        MakeDisplayPicture(decoded[2].data(), geometry, o.pictureMode, o.grayscale, expected);
        EXPECT_EQ(h.playback.picture().width, expected.width);
        EXPECT_EQ(h.playback.picture().height, expected.height);
        EXPECT_EQ(h.playback.picture().bgra, expected.bgra);
    }
    Harness plain(OptionsOf({ShortClip()}));
    ASSERT_TRUE(plain.playback.open());
    plain.run(kStart + 10000);
    EXPECT_EQ(plain.playback.picture().bgra, Opaque(decoded[0]));
}

TEST(Playback, LoopsPlayTheListAgainInOrder) {
    Harness h(OptionsOf({SoundClip(), ShortClip(), "/l2"}));
    ASSERT_TRUE(h.playback.open());
    h.run();
    EXPECT_TRUE(h.playback.finished());
    std::vector<std::pair<uint32_t, uint32_t>> opened;
    for (const FrameEvent &e : h.of(FrameEvent::FileOpened)) opened.emplace_back(e.file, e.loop);
    EXPECT_EQ(opened, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    std::vector<uint32_t> expected;
    for (int round = 0; round < 2; ++round)
        for (const std::vector<uint32_t> &part : {Range(0, 40), Range(0, 6)})
            expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(h.framesOf(FrameEvent::Shown), expected);
    EXPECT_EQ(h.playback.statistics().filesPlayed, 4u);

    // "/l" alone plays on until stopped.
    Harness endless(OptionsOf({ShortClip(), "/l"}));
    ASSERT_TRUE(endless.playback.open());
    endless.run(kStart + 3000000);
    EXPECT_FALSE(endless.playback.finished());
    EXPECT_GE(endless.of(FrameEvent::FileOpened).size(), 5u);
    EXPECT_TRUE(endless.playback.pressKey(PlayerKey::Cancel));
    EXPECT_TRUE(endless.playback.finished());
    EXPECT_TRUE(endless.playback.cancelled());
}

// Runs until frame is shown.
void RunToFrame(Harness &h, uint32_t frame) {
    h.run(kStart + 60000000, [&] {
        return !h.events.empty() && h.events.back().kind == FrameEvent::Shown &&
               h.events.back().frame == frame;
    });
    ASSERT_EQ(h.events.back().frame, frame);
}

TEST(Playback, LateFramesAreSkippedToTheNextKeyFrameUnlessToldNotTo) {
    const std::vector<std::vector<uint8_t>> decoded = DecodeAll(SoundClip());
    Harness h(OptionsOf({SoundClip()}));
    ASSERT_TRUE(h.playback.open());
    RunToFrame(h, 2);
    // The window had no turn for half a second: frame 14 is due. The key
    // frame 9 is taken without decoding 3 to 8, 9 to 13 are decoded unseen,
    // and 14 shows.
    h.clock.advance(500000);
    h.playback.tick();
    EXPECT_EQ(h.framesOf(FrameEvent::Skipped), Range(3, 14));
    EXPECT_EQ(h.framesOf(FrameEvent::Shown).back(), 14u);
    EXPECT_EQ(h.playback.picture().bgra, Opaque(decoded[14]));
    h.run();
    EXPECT_EQ(h.playback.statistics().framesShown, 40u - 11u);
    EXPECT_EQ(h.playback.statistics().framesSkipped, 11u);
    EXPECT_EQ(h.playback.statistics().playedMicros, 1600000);  // skipped frames count too

    Harness all(OptionsOf({SoundClip(), "/n"}));
    ASSERT_TRUE(all.playback.open());
    RunToFrame(all, 2);
    all.clock.advance(500000);
    all.run();
    EXPECT_EQ(all.framesOf(FrameEvent::Shown), Range(0, 40));
    EXPECT_TRUE(all.of(FrameEvent::Skipped).empty());
}

TEST(Playback, PauseAndTheFocusStopTheClock) {
    for (const bool byFocus : {false, true}) {
        SCOPED_TRACE(byFocus ? "focus" : "space");
        Harness h(OptionsOf({SoundClip()}));
        ASSERT_TRUE(h.playback.open());
        RunToFrame(h, 5);
        if (byFocus)
            h.playback.focusChanged(false);
        else
            EXPECT_TRUE(h.playback.pressKey(PlayerKey::Pause));
        EXPECT_TRUE(h.playback.paused());
        const size_t before = h.events.size();
        const int64_t pausedAt = h.clock.now();
        h.run(pausedAt + 2000000);
        EXPECT_EQ(h.events.size(), before);  // nothing happens while paused
        const int64_t pause = h.clock.now() - pausedAt;
        if (byFocus)
            h.playback.focusChanged(true);
        else
            EXPECT_TRUE(h.playback.pressKey(PlayerKey::Pause));
        h.run();
        EXPECT_EQ(h.framesOf(FrameEvent::Shown), Range(0, 40));
        // Frame 6 comes when its time is up, not at once.
        const FrameEvent six = h.of(FrameEvent::Shown)[6];
        EXPECT_NEAR(double(six.media), 240000.0, double(kSample));
        const FrameEvent ended = h.of(FrameEvent::FileEnded)[0];
        EXPECT_NEAR(double(ended.clock), double(kStart + 1600000 + pause), 3.0 * kSample);
    }
    // /j: losing the focus changes nothing.
    Harness keeps(OptionsOf({SoundClip(), "/j"}));
    ASSERT_TRUE(keeps.playback.open());
    keeps.playback.focusChanged(false);
    EXPECT_FALSE(keeps.playback.paused());
}

TEST(Playback, SkipGoesToTheNextFileAndCancelEnds) {
    Harness h(OptionsOf({SoundClip(), ShortClip()}));
    ASSERT_TRUE(h.playback.open());
    RunToFrame(h, 5);
    EXPECT_TRUE(h.playback.pressKey(PlayerKey::Skip));
    EXPECT_EQ(h.playback.currentName(), ShortClip());
    RunToFrame(h, 3);
    EXPECT_TRUE(h.playback.pressKey(PlayerKey::Cancel));
    EXPECT_TRUE(h.playback.finished());
    EXPECT_TRUE(h.playback.cancelled());
    EXPECT_FALSE(h.playback.pressKey(PlayerKey::Pause));
    const std::vector<FrameEvent> shown = h.of(FrameEvent::Shown);
    std::vector<std::pair<uint32_t, uint32_t>> seen;
    for (const FrameEvent &e : shown) seen.emplace_back(e.file, e.frame);
    std::vector<std::pair<uint32_t, uint32_t>> expected;
    for (uint32_t f = 0; f <= 5; ++f) expected.emplace_back(0, f);
    for (uint32_t f = 0; f <= 3; ++f) expected.emplace_back(1, f);
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(h.playback.tick().finished);

    // Skipping the last file of the last round ends playback.
    Harness last(OptionsOf({ShortClip()}));
    ASSERT_TRUE(last.playback.open());
    EXPECT_TRUE(last.playback.pressKey(PlayerKey::Skip));
    EXPECT_TRUE(last.playback.finished());
    EXPECT_FALSE(last.playback.cancelled());
}

TEST(Playback, DisabledKeysDoNothing) {
    Harness h(OptionsOf({ShortClip(), "/u7"}));
    ASSERT_TRUE(h.playback.open());
    for (const PlayerKey key : {PlayerKey::Pause, PlayerKey::Skip, PlayerKey::Cancel})
        EXPECT_FALSE(h.playback.pressKey(key));
    h.run();
    EXPECT_EQ(h.framesOf(FrameEvent::Shown), Range(0, 6));
    EXPECT_FALSE(h.playback.cancelled());
}

// A drive slower than the file's peak rate, without read-ahead (/e0) and
// without filling at open (/g): the next record is read while the frame
// before it shows. The analysis program's chart of bytes per second per
// frame then tells the waits: a frame whose value stands above the drive's
// line takes longer to read than a frame lasts, and playback waits the
// difference; the first frame is waited for whole, as nothing shows while it
// is read. The drive's speed lies between two of the chart's values, at
// least 1% from each, so that a sample of sound clock cannot tip a frame.
struct ChartPrediction {
    double speed = 0;              // bytes per second
    std::vector<uint32_t> frames;  // that wait
    std::vector<double> waits;     // their waits, microseconds
};

ChartPrediction PredictFromChart(const analysis::TFrameIndex &index) {
    const analysis::RateSeries chart = analysis::ComputeRateSeries(index, true);
    std::vector<double> values;
    for (const analysis::ChartPoint &p : chart.PerFrame) values.push_back(p.y);
    std::sort(values.begin(), values.end());
    ChartPrediction p;
    // The widest gap among the upper half of the values sets the line.
    double widest = 0;
    for (size_t i = values.size() / 2; i + 4 < values.size(); ++i)
        if (values[i + 1] / values[i] > widest) {
            widest = values[i + 1] / values[i];
            p.speed = std::floor((values[i] + values[i + 1]) / 2);
        }
    EXPECT_GT(widest, 1.02) << "no gap between the chart's values to put the line in";
    const double duration = index.FrameTime * 10.0;  // microseconds
    for (const analysis::ChartPoint &point : chart.PerFrame) {
        const uint32_t frame = uint32_t(point.x) - 1;
        const double reading = point.y / p.speed * duration;
        if (frame == 0 || point.y > p.speed) {
            p.frames.push_back(frame);
            p.waits.push_back(frame == 0 ? reading : reading - duration);
        }
    }
    EXPECT_LT(p.speed, chart.PeakValue);
    return p;
}

class SlowDrive : public ::testing::TestWithParam<bool> {};

TEST_P(SlowDrive, PlaybackWaitsWhereTheAnalysisChartPredicts) {
    const bool sound = GetParam();
    const ChartPrediction predicted = PredictFromChart(IndexOf(SoundClip()));
    ASSERT_GE(predicted.frames.size(), 4u);
    ASSERT_LT(predicted.frames.size(), 30u);
    ::testing::Test::RecordProperty("drive_bytes_per_second", std::to_string(predicted.speed));

    Harness h(
        OptionsOf({SoundClip(), "/g", "/e0", "/m" + std::to_string(uint64_t(predicted.speed))}),
        sound);
    ASSERT_TRUE(h.playback.open());
    h.run();
    EXPECT_EQ(h.playback.error(), "");
    EXPECT_EQ(h.framesOf(FrameEvent::Stalled), predicted.frames);
    EXPECT_EQ(h.framesOf(FrameEvent::Shown), Range(0, 40));  // waiting never skips
    const std::vector<FrameEvent> stalls = h.of(FrameEvent::Stalled);
    double total = 0;
    for (size_t i = 0; i < stalls.size() && i < predicted.waits.size(); ++i) {
        EXPECT_NEAR(double(stalls[i].wait), predicted.waits[i], sound ? kSample + 1.0 : 1.0)
            << "frame " << stalls[i].frame;
        total += predicted.waits[i];
    }
    EXPECT_EQ(h.playback.statistics().stalls, predicted.frames.size());
    // Opening read the header and index first (44 + 12 + 4 * 41 bytes); the
    // file ends later by the waits.
    const double opening = 220e6 / predicted.speed;
    EXPECT_NEAR(double(stalls[0].clock), kStart + opening, 1.0);
    EXPECT_NEAR(double(h.of(FrameEvent::FileEnded)[0].clock), kStart + opening + 1.6e6 + total,
                double(kSample) * double(stalls.size() + 1) + 1.0);
}

INSTANTIATE_TEST_SUITE_P(Player, SlowDrive, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "WithSound" : "Silent"; });

// With a read-ahead as large as the file, the drive reads on while frames
// show, so small frames pay for large ones: a wait comes only where the bytes
// of every frame up to one outrun the drive, and each wait moves the later
// frames' times back by its length.
TEST(Playback, ReadAheadLetsSmallFramesCarryLargeOnes) {
    const analysis::TFrameIndex index = IndexOf(SoundClip());
    const analysis::RateSeries sizes = analysis::ComputeRateSeries(index, false);
    const double speed = double(TotalBytes(index) * 25 / 40 * 3 / 4);  // below the average
    std::vector<uint32_t> frames;
    double read = 0, waited = 0;
    for (const analysis::ChartPoint &p : sizes.PerFrame) {
        read += p.y;
        const double due = (p.x - 1) * index.FrameTime / 100000.0 + waited;
        if (read / speed > due) {
            frames.push_back(uint32_t(p.x) - 1);
            waited += read / speed - due;
        }
    }
    ASSERT_GT(frames.size(), 3u);
    Harness h(
        OptionsOf({SoundClip(), "/g", "/e100000000", "/m" + std::to_string(uint64_t(speed))}));
    ASSERT_TRUE(h.playback.open());
    h.run();
    EXPECT_EQ(h.framesOf(FrameEvent::Stalled), frames);
    EXPECT_EQ(h.framesOf(FrameEvent::Shown), Range(0, 40));
    EXPECT_NEAR(double(h.playback.statistics().stallMicros), waited * 1e6,
                double(kSample) * double(frames.size()) + 1.0);
    // Without the read-ahead the same drive waits for more frames.
    Harness bare(OptionsOf({SoundClip(), "/g", "/e0", "/m" + std::to_string(uint64_t(speed))}));
    ASSERT_TRUE(bare.playback.open());
    bare.run();
    EXPECT_GT(bare.of(FrameEvent::Stalled).size(), frames.size());
}

TEST(Playback, PreloadingReadsTheWholeFileBeforePlaying) {
    const uint64_t size = std::filesystem::file_size(SoundClip());
    Harness h(OptionsOf({SoundClip(), "/p", "/m100000"}));
    ASSERT_TRUE(h.playback.open());
    h.run();
    EXPECT_TRUE(h.of(FrameEvent::Stalled).empty());
    EXPECT_EQ(h.of(FrameEvent::Shown)[0].clock,
              kStart + int64_t((size * 1000000 + 99999) / 100000));
}

TEST(Playback, WithoutSoundWhenTheTrackIsMissingOrTheRateIsOurOwn) {
    Harness missing(OptionsOf({SoundClip(), "/t2"}));
    ASSERT_TRUE(missing.playback.open());
    ASSERT_EQ(missing.playback.notes().size(), 1u);
    EXPECT_NE(missing.playback.notes()[0].find("has 1 sound tracks, so track 2"),
              std::string::npos);
    EXPECT_NE(missing.playback.overlayText().find("sound: none"), std::string::npos);
    missing.run();
    EXPECT_EQ(missing.framesOf(FrameEvent::Shown), Range(0, 40));

    // /f50: twice as fast, on the clock.
    Harness fixed(OptionsOf({SoundClip(), "/f50"}));
    ASSERT_TRUE(fixed.playback.open());
    fixed.run();
    EXPECT_EQ(fixed.of(FrameEvent::Shown)[39].clock, kStart + 39 * 20000);

    // /f alone: every frame as soon as it is decoded.
    Harness fast(OptionsOf({SoundClip(), "/f"}));
    ASSERT_TRUE(fast.playback.open());
    fast.run();
    EXPECT_EQ(fast.framesOf(FrameEvent::Shown), Range(0, 40));
    EXPECT_EQ(fast.clock.now(), kStart);
}

TEST(Playback, TheStatisticsTextSaysWherePlaybackStands) {
    Harness h(OptionsOf({SoundClip(), ShortClip(), "/l3"}));
    ASSERT_TRUE(h.playback.open());
    RunToFrame(h, 6);
    const std::string text = h.playback.overlayText();
    for (const char *part : {"sound.tav  frame 7 of 40", "file 1 of 2", "loop 1 of 3",
                             "shown 7  skipped 0  waits 0", "sound: no sound device, track 1"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    h.playback.pressKey(PlayerKey::Pause);
    EXPECT_NE(h.playback.overlayText().find("\npaused"), std::string::npos);
}

// ---- Damaged files ----

TEST(Playback, ADamagedFrameEndsPlaybackWithTheDecodersMessage) {
    const std::string damaged = testing::WithDamagedPlane(SoundClip(), 12, "damaged.tav");
    char message[512] = "";
    TaviDecoder *decoder = TaviDecOpen(damaged.c_str(), 0, message, sizeof message);
    ASSERT_NE(decoder, nullptr) << message;
    TaviDecFrame frame{};
    for (int f = 0; f < 12; ++f) ASSERT_EQ(TaviDecNextFrame(decoder, &frame), 1);
    ASSERT_EQ(TaviDecNextFrame(decoder, &frame), -1);
    const std::string reason = TaviDecError(decoder);
    TaviDecClose(decoder);

    for (const bool inList : {false, true}) {
        SCOPED_TRACE(inList ? "second in a list" : "alone");
        Harness h(inList ? OptionsOf({ShortClip(), damaged}) : OptionsOf({damaged}));
        ASSERT_TRUE(h.playback.open());
        h.run();
        EXPECT_TRUE(h.playback.finished());
        EXPECT_EQ(h.playback.error(), damaged + ": " + reason);
        EXPECT_NE(reason.find("frame 12"), std::string::npos) << reason;
        std::vector<uint32_t> damagedShown;
        for (const FrameEvent &e : h.of(FrameEvent::Shown))
            if (e.file == (inList ? 1u : 0u)) damagedShown.push_back(e.frame);
        EXPECT_EQ(damagedShown, Range(0, 12));
        EXPECT_TRUE(h.playback.tick().finished);
        EXPECT_FALSE(h.playback.pressKey(PlayerKey::Skip));
    }
}

TEST(Playback, DamagedFilesEndPlaybackWithTheReason) {
    for (const testing::DamagedFile &d : testing::DamagedCopies(SoundClip(), "model")) {
        SCOPED_TRACE(d.what);
        Harness h(OptionsOf({d.path}));
        EXPECT_EQ(h.playback.open(), d.framesBefore >= 0);
        h.run();
        EXPECT_TRUE(h.playback.finished());
        EXPECT_FALSE(h.playback.cancelled());
        EXPECT_EQ(h.playback.error().rfind(d.path + ": ", 0), 0u) << h.playback.error();
        EXPECT_NE(h.playback.error().find(d.message), std::string::npos) << h.playback.error();
        EXPECT_EQ(h.framesOf(FrameEvent::Shown), Range(0, uint32_t(std::max(d.framesBefore, 0))));
        EXPECT_TRUE(h.playback.tick().finished);
    }
    Harness missing(OptionsOf({"/nowhere/none.tav"}));
    EXPECT_FALSE(missing.playback.open());
    EXPECT_NE(missing.playback.error().find("/nowhere/none.tav"), std::string::npos);
}

}  // namespace
}  // namespace qel::player
