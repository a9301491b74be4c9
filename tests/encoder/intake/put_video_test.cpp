// TaviMakePutVideo on a hand-built session: the order of the picture steps,
// the queue entries and the key-frame countdown, and the calls it ignores.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "intake/picture_steps.h"
#include "session_fixture.h"

namespace {

using tavi::test::HandBuiltSession;

// A picture with some structure: every byte differs from its neighbours.
std::vector<uint8_t> pattern(uint32_t width, uint32_t height) {
    // The size_t{} widening makes the product width * height * 4 in 64-bit arithmetic, so a large
    // picture cannot wrap in uint32_t; each pixel takes four bytes.
    std::vector<uint8_t> bytes(size_t{width} * height * 4);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>((i * 37) ^ (i >> 5));
    return bytes;
}

// Copies `size` bytes from a queue slot into a vector, so that EXPECT_EQ compares plane contents
// rather than pointers.
std::vector<uint8_t> plane(const uint8_t *data, size_t size) {
    return {data, data + size};
}

// mode goes to HandBuiltSession as its scale mode; contrast and smoothing go to TaviMakePutVideo
// unchanged, and the test clamps them to 127 and 16 before calling the routines itself.
struct StepCase {
    uint32_t mode, contrast, smoothing;
};

class PutVideoSteps : public testing::TestWithParam<StepCase> {};

// The planes of slot 0 equal the routines applied one after the other.
TEST_P(PutVideoSteps, RunInTheOrderScaleContrastSmooth) {
    const StepCase c = GetParam();
    const uint32_t width = 22, height = 14;
    HandBuiltSession session(width, height, c.mode);
    const std::vector<uint8_t> input = pattern(width, height);
    TaviMakePutVideo(session.get(), 1000, 2000, 0, c.contrast, c.smoothing, input.data());
    // Slot 0 holds a picture only if the call queued one, so the comparisons below depend on this.
    ASSERT_EQ(session->queuedCount, 1u);

    // w and h are the stored size from the fixture: for 22 x 14, mode 1 gives 22 x 7, mode 3 gives
    // 11 x 14, and modes 4 and 5 give 11 x 7.
    const uint32_t w = session->width, h = session->height;
    std::vector<uint8_t> current = input, next(size_t{w} * h * 4);
    // The input rows are at the host width, so the first step reads with a pitch of 4 * width;
    // after any step the rows are at the stored width 4 * w.
    int32_t pitch = static_cast<int32_t>(4 * width);
    if (c.mode != 0) {
        tavi::intake::downscale(next.data(), current.data(), pitch, w, h, c.mode);
        // After the swap, current holds the step's output and next holds the old buffer, which the
        // next step resizes and clears.
        current.swap(next);
        pitch = static_cast<int32_t>(4 * w);
    }
    if (c.contrast != 0) {
        // next may still be the host-sized input here (mode 0), so assign both resizes it to the
        // stored size and zeroes it.
        next.assign(size_t{w} * h * 4, 0);
        tavi::intake::contrast(next.data(), current.data(), pitch, w, h,
                               std::min(c.contrast, 127u));
        current.swap(next);
        pitch = static_cast<int32_t>(4 * w);
    }
    if (c.smoothing != 0) {
        next.assign(size_t{w} * h * 4, 0);
        tavi::intake::smooth(next.data(), current.data(), pitch, w, h, std::min(c.smoothing, 16u));
        current.swap(next);
        pitch = static_cast<int32_t>(4 * w);
    }
    // The planes use the padded sizes: 22 x 14 at mode 0 gives luma 24 x 16 and chroma 16 x 8.
    const size_t luma = size_t{session->yWidth} * session->yHeight;
    const size_t chroma = size_t{session->cWidth} * session->cHeight;
    std::vector<uint8_t> y(luma), cr(chroma), cb(chroma), alpha(luma);
    tavi::intake::toPlanes({y.data(), cr.data(), cb.data(), alpha.data(), session->yWidth,
                            session->yHeight, session->cWidth, session->cHeight},
                           current.data(), pitch, w, h);
    // The queue buffers start as 0xCD and these vectors start as zeros, so equality also requires
    // the padding beyond w x h to come out the same both times.
    EXPECT_EQ(plane(session->yQueue[0], luma), y);
    EXPECT_EQ(plane(session->crQueue[0], chroma), cr);
    EXPECT_EQ(plane(session->cbQueue[0], chroma), cb);
    EXPECT_EQ(plane(session->alphaQueue[0], luma), alpha);
}

// The cases cover no steps, each step alone, both clamps (200 becomes 127 and 99 becomes 16) and
// scale modes combined with later steps.
INSTANTIATE_TEST_SUITE_P(Combinations, PutVideoSteps,
                         testing::Values(StepCase{0, 0, 0}, StepCase{0, 40, 0}, StepCase{0, 0, 3},
                                         StepCase{0, 200, 99}, StepCase{1, 0, 0},
                                         StepCase{3, 20, 0}, StepCase{4, 0, 5},
                                         StepCase{5, 60, 16}));

// Key flags of the first `frames` frames, with key requests on the listed frames.
std::vector<uint32_t> keyFlags(uint32_t keyInterval, uint32_t frames,
                               std::vector<uint32_t> requests) {
    HandBuiltSession session(8, 8, 0, keyInterval);
    const std::vector<uint8_t> input = pattern(8, 8);
    for (uint32_t f = 0; f < frames; ++f) {
        const bool asked = std::count(requests.begin(), requests.end(), f) > 0;
        // A requested frame passes 1 as its key argument; rate and peak change with f so that each
        // frame has its own values.
        TaviMakePutVideo(session.get(), 100 + f, 200 + f, asked ? 1 : 0, 0, 0, input.data());
    }
    EXPECT_EQ(session->queuedCount, frames);
    // Returns queue slots 0 to frames - 1, one key flag per frame.
    return {session->queueKey, session->queueKey + frames};
}

TEST(PutVideoKeys, TheCountdownForcesKeyFramesAndARequestRestartsIt) {
    // The file's first frame is always a key frame; the countdown runs as if
    // it had not been asked for.
    EXPECT_EQ(keyFlags(3, 10, {}), (std::vector<uint32_t>{1, 0, 1, 0, 0, 1, 0, 0, 1, 0}));
    // The request on frame 3 makes that frame a key frame and restarts the countdown, so the next
    // forced frames are 6 and 9 instead of 5 and 8.
    EXPECT_EQ(keyFlags(3, 10, {3}), (std::vector<uint32_t>{1, 0, 1, 1, 0, 0, 1, 0, 0, 1}));
    // With an interval of 0 there is no countdown: only the first frame and the request on frame 4
    // are key frames.
    EXPECT_EQ(keyFlags(0, 6, {4}), (std::vector<uint32_t>{1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(keyFlags(1, 4, {}), (std::vector<uint32_t>{1, 1, 1, 1}));
    // A request on frame 0 restarts the countdown, unlike the forced first frame, so the next key
    // frame is frame 3 rather than frame 2.
    EXPECT_EQ(keyFlags(3, 4, {0}), (std::vector<uint32_t>{1, 0, 0, 1}));
}

TEST(PutVideoKeys, OnlyTheFilesFirstFrameIsForced) {
    HandBuiltSession session(8, 8);
    // framesWritten of 5 means this picture is not the file's first frame, and with no request and
    // no interval it stays a normal frame.
    session->framesWritten = 5;
    const std::vector<uint8_t> input = pattern(8, 8);
    TaviMakePutVideo(session.get(), 1, 2, 0, 0, 0, input.data());
    EXPECT_EQ(session->queueKey[0], 0u);
}

TEST(PutVideoQueue, RecordsTargetsAndAdvancesTheCursors) {
    HandBuiltSession session(8, 8);
    const std::vector<uint8_t> input = pattern(8, 8);
    TaviMakePutVideo(session.get(), 1000, 3000, 0, 0, 0, input.data());
    // A key argument of 7 is stored as 1, so any nonzero request is recorded as a plain flag.
    TaviMakePutVideo(session.get(), 1100, 3300, 7, 0, 0, input.data());
    EXPECT_EQ(session->queuedCount, 2u);
    EXPECT_EQ(session->queueRate[1], 1100u);
    EXPECT_EQ(session->queuePeak[1], 3300u);
    EXPECT_EQ(session->queueKey[1], 1u);
    // Each cursor points one past the last filled entry, which is where the next call writes.
    EXPECT_EQ(session->rateCursor, session->queueRate + 2);
    EXPECT_EQ(session->peakCursor, session->queuePeak + 2);
    EXPECT_EQ(session->keyCursor, session->queueKey + 2);
}

TEST(PutVideoIgnored, CallsAfterTheEndOrACancelChangeNothing) {
    const std::vector<uint8_t> input = pattern(8, 8);
    // Takes slot 0's 64 luma bytes (8 x 8 at mode 0) and the countdown. It then passes a key
    // request, which a processed call would record.
    auto unchanged = [&](HandBuiltSession &session, const char *why) {
        const std::vector<uint8_t> before = plane(session->yQueue[0], 64);
        const int32_t countdown = session->keyCountdown;
        TaviMakePutVideo(session.get(), 1, 2, 1, 0, 0, input.data());
        EXPECT_EQ(session->queuedCount, 0u) << why;
        EXPECT_EQ(session->keyCountdown, countdown) << why;
        EXPECT_EQ(session->rateCursor, session->queueRate) << why;
        EXPECT_EQ(plane(session->yQueue[0], 64), before) << why;
    };
    HandBuiltSession ended(8, 8, 0, 3, 10);
    // framesWritten reaches totalFrames (10), so no frame remains to be taken.
    ended->framesWritten = 10;
    unchanged(ended, "all frames written");
    HandBuiltSession cancelled(8, 8, 0, 3, 10);
    cancelled->cancelFlag = 1;
    unchanged(cancelled, "cancelled");
    HandBuiltSession noPicture(8, 8, 0, 3, 10);
    TaviMakePutVideo(noPicture.get(), 1, 2, 0, 0, 0, nullptr);
    EXPECT_EQ(noPicture->queuedCount, 0u);
    // Nothing can be checked on a null session; the test only requires the call to return.
    TaviMakePutVideo(nullptr, 1, 2, 0, 0, 0, input.data());
}

}  // namespace
