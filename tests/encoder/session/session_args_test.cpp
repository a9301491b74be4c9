// How TaviMake reads its arguments, seen in the session and in the header of
// the file it writes, and the arguments it refuses.
#include <gtest/gtest.h>

#include "session_test_util.h"

namespace tavi::test {
namespace {

using qel::test::ScratchDir;

// Opens a session, hands it to inspect, closes it and returns the header.
template <typename Inspect>
container::Header roundTrip(const SessionArgs &args, Inspect inspect) {
    // Each round trip gets its own scratch directory and callback log, so files and errors from
    // one case cannot reach another.
    ScratchDir dir;
    CallbackLog log;
    const std::string out = dir.path("out.tav");
    TaviMakeSession *s = openSession(out, args);
    EXPECT_NE(s, nullptr);
    // A failed open returns an empty header, so the caller's checks fail instead of using a null
    // session.
    if (!s) return {};
    inspect(*s);
    EXPECT_GT(TaviMakeClose(s, 0), 0u);
    EXPECT_TRUE(log.errors().empty());
    // The header is read back from the closed output file, not from the session.
    return checkFile(out).header;
}

TEST(SessionArgs, FlagsSplitIntoScalingModeGrayscaleAndAlpha) {
    struct Case {
        uint32_t flags;
        // As the cases show, the last two decimal digits give the scaling mode, a nonzero hundreds
        // digit sets grayscale and a nonzero thousands digit sets alpha. Modes 1 and 2 halve the
        // height (241 to 120), mode 3 halves the width (321 to 160), and modes 4 and 5 halve both.
        // In the header the mode is the top nibble (4 gives 0x40000000), grayscale is 0x00020000
        // and alpha is 0x00100000.
        uint32_t mode, width, height, videoFlags, headerFlags;
    } cases[] = {
        {204, 4, 160, 120, TAVI_FLAG_GRAYSCALE, 0x40020000},
        {2000, 0, 321, 241, TAVI_FLAG_ALPHA, 0x00100000},
        {1100, 0, 321, 241, TAVI_FLAG_GRAYSCALE | TAVI_FLAG_ALPHA, 0x00120000},
        {1204, 4, 160, 120, TAVI_FLAG_GRAYSCALE | TAVI_FLAG_ALPHA, 0x40120000},
        {1, 1, 321, 120, 0, 0x10000000},
        {2, 2, 321, 120, 0, 0x20000000},
        {3, 3, 160, 241, 0, 0x30000000},
        {105, 5, 160, 120, TAVI_FLAG_GRAYSCALE, 0x50020000},
        {17, 0, 321, 241, 0, 0},  // modes above 5 mean no scaling and are stored as 0
        {99, 0, 321, 241, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        SessionArgs args;
        args.width = 321;
        args.height = 241;
        args.flags = c.flags;
        const container::Header h = roundTrip(args, [&](TaviMakeSession &s) {
            EXPECT_EQ(s.scaleMode, c.mode);
            EXPECT_EQ(s.videoFlags, c.videoFlags);
            EXPECT_EQ(s.width, c.width);
            EXPECT_EQ(s.height, c.height);
            // For 321x241 the Y planes are 328x248 and the chroma planes 168x128. For 160x120 they
            // are 160x120 and 80x64.
            EXPECT_EQ(s.yWidth, (c.width + 7) / 8 * 8);
            EXPECT_EQ(s.yHeight, (c.height + 7) / 8 * 8);
            EXPECT_EQ(s.cWidth, ((c.width + 1) / 2 + 7) / 8 * 8);
            EXPECT_EQ(s.cHeight, ((c.height + 1) / 2 + 7) / 8 * 8);
        });
        EXPECT_EQ(h.videoFlags, c.headerFlags);
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
    }
}

TEST(SessionArgs, FrameRateIsReducedToLowestTerms) {
    struct Case {
        // Both terms are divided by their greatest common divisor: 48/36 by 12 gives 4/3, 0/5 by 5
        // gives 0/1, and 7/0 by 7 gives 1/0.
        uint32_t num, den, reducedNum, reducedDen;
    } cases[] = {
        {30000, 1001, 30000, 1001},
        {50, 2, 25, 1},
        {0, 5, 0, 1},
        {48, 36, 4, 3},
        {7, 0, 1, 0},
        {1, 1, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.num) + "/" + std::to_string(c.den));
        SessionArgs args;
        args.rateNum = c.num;
        args.rateDen = c.den;
        const container::Header h = roundTrip(args, [](TaviMakeSession &) {});
        EXPECT_EQ(h.frameRateNum, c.reducedNum);
        EXPECT_EQ(h.frameRateDen, c.reducedDen);
    }
}

TEST(SessionArgs, PreviewFramesAreClampedToTwoToSixtyFour) {
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 2},   {1, 2},   {2, 2},    {3, 3},
                                                   {64, 64}, {65, 64}, {1000, 64}};
    for (const auto &[given, kept] : cases) {
        SCOPED_TRACE(given);
        SessionArgs args;
        args.previewFrames = given;
        roundTrip(args, [&](TaviMakeSession &s) {
            EXPECT_EQ(s.previewFrames, kept);
            // Exactly kept queue slots are allocated. The next slot is checked for null only below
            // TAVI_MAX_QUEUE, so the check never indexes past the array.
            EXPECT_NE(s.yQueue[kept - 1], nullptr);
            if (kept < TAVI_MAX_QUEUE) {
                EXPECT_EQ(s.yQueue[kept], nullptr);
            }
        });
    }
}

TEST(SessionArgs, ArgumentsNoFileCanHoldAreRefusedWithoutLeavingAFile) {
    struct Case {
        const char *what;
        void (*change)(SessionArgs &);
        std::string message;
    } cases[] = {
        {"sample rate too high",
         [](SessionArgs &a) {
             a.tracks = {track(1, 22050, 16, 1), track(2, 65536, 16, 2)};
         },
         "Audio track 2: the sample rate of 65536 Hz is out of range; Tavi files hold 1 to "
         "65535 Hz."},
        {"three channels", [](SessionArgs &a) { a.tracks = {track(1, 22050, 16, 3)}; },
         "Audio track 1: 3 channels; Tavi files hold 1 or 2."},
        {"no audio source",
         [](SessionArgs &a) {
             a.tracks = {track(1, 22050, 16, 1)};
             a.tracks[0].readAudio = nullptr;
         },
         "Audio track 1 has no audio source."},
        {"frame rate 0/0",
         [](SessionArgs &a) {
             a.rateNum = 0;
             a.rateDen = 0;
         },
         "The frame rate 0/0 is invalid."},
        {"empty stored picture",
         [](SessionArgs &a) {
             a.width = 1;
             // Scaling mode 3 halves the width, so a width of 1 leaves 0 columns to store.
             a.flags = 3;
         },
         "The picture size 1x48 with scaling mode 3 leaves no picture to store."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        CallbackLog log;
        SessionArgs args;
        c.change(args);
        EXPECT_EQ(openSession(dir.path("out.tav"), args), nullptr);
        EXPECT_EQ(log.errors(), std::vector<std::string>{c.message});
        // A refused open leaves neither the output nor its temporary file behind.
        EXPECT_TRUE(std::filesystem::is_empty(dir.dir()));
    }
}

TEST(SessionArgs, OutputNamesUpToThePathLimitWorkLongerOnesAreRefused) {
    ScratchDir dir;
    CallbackLog log;
    // The longest accepted name still fits the path limit after ".tmp" and the terminating
    // character are added.
    const size_t longest = QEL_PATH_MAX - 1 - 4;  // the temporary name adds ".tmp"
    const std::string name = dir.pathOfLength(longest);
    TaviMakeSession *s = openSession(name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::string(s->tempName), name + ".tmp");
    EXPECT_GT(TaviMakeClose(s, 0), 0u);
    // After close, the output exists under its final name, checked here as dir.path("f").
    EXPECT_TRUE(std::filesystem::exists(dir.path("f")));
    EXPECT_TRUE(log.errors().empty());

    // One character more is refused, with the single error below and no temporary file.
    EXPECT_EQ(openSession(dir.pathOfLength(longest + 1)), nullptr);
    EXPECT_EQ(log.errors(), std::vector<std::string>{"The output file name is too long: at most "
                                                     "4091 characters fit."});
    EXPECT_FALSE(std::filesystem::exists(dir.path("f.tmp")));
}

}  // namespace
}  // namespace tavi::test
