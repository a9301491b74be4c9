// The frame plan: which input frame each output frame shows, and targets
// that add up to the data rate, with hints overriding them.
#include <gtest/gtest.h>

#include "frame_plan.h"
#include "hints.h"

namespace {

using namespace qel::compressor;
using qel::media::input::Picture;

// An input of a given length and rate, never read.
class FakeInput : public qel::media::input::VideoInput {
public:
    FakeInput(uint32_t frames, FrameRate rate, uint64_t bytesPerFrame) {
        name_ = "fake";
        width_ = 64;
        height_ = 48;
        frameCount_ = frames;
        rate_ = rate;
        originalBytes_ = bytesPerFrame * frames;
    }
    bool readFrame(uint32_t, Picture &, std::string &) override { return false; }
};

FramePlan planOf(const Options &o, const FakeInput &input, const std::vector<Hint> &hints = {}) {
    FramePlan plan;
    std::string error;
    EXPECT_TRUE(plan.build(o, input, error)) << error;
    const double fps = double(plan.inputRate().num) / plan.inputRate().den;
    plan.setTargets(o, double(input.originalBytes()) / input.frameCount() * fps, hints);
    return plan;
}

TEST(FramePlan, TargetsAddUpToTheRateEverySecond) {
    Options o;
    o.dataRate = 100000;
    const FramePlan plan = planOf(o, FakeInput(90, {30000, 1001}, 1000));
    EXPECT_EQ(plan.frames(), 90u);
    uint64_t sum = 0;
    for (uint32_t f = 0; f < 30; f++) sum += plan.target(f);
    EXPECT_EQ(sum, 100000u * 30 * 1001 / 30000);  // 30 frames last 1.001 seconds
    EXPECT_EQ(plan.peak(0), (300000u * 1001 + 29999) / 30000);
    EXPECT_EQ(plan.keyInterval(), 150u);  // five seconds
    EXPECT_TRUE(plan.keyRequested(0));
    EXPECT_FALSE(plan.keyRequested(1));
}

TEST(FramePlan, PercentagesPeaksInBytesAndDefaults) {
    Options o;
    o.dataRate = 50;  // half of 1000 bytes per frame at 25 frames per second
    o.peak = {20000, 1};
    o.keyInterval = 7;
    const FramePlan plan = planOf(o, FakeInput(10, {25, 1}, 1000));
    EXPECT_EQ(plan.bytesPerSecond(), 12500u);
    EXPECT_EQ(plan.target(3), 500u);
    EXPECT_EQ(plan.peak(3), 800u);  // 20000 bytes per second
    EXPECT_EQ(plan.keyInterval(), 7u);
    // Without a rate of its own an input runs at 30 frames per second.
    const FramePlan unknown = planOf(Options{}, FakeInput(10, {}, 1000));
    EXPECT_EQ(unknown.outputRate().num, 30u);
}

TEST(FramePlan, ForcedAndAdjustedRatesAndTheFramesUsed) {
    Options o;
    o.startFrame = 10;
    o.endFrame = 29;  // 20 frames
    o.adjustedRate = {15, 1};
    FramePlan plan = planOf(o, FakeInput(100, {30, 1}, 1000));
    EXPECT_EQ(plan.frames(), 10u);  // the same second at half the rate
    EXPECT_EQ(plan.inputFrame(0), 10u);
    EXPECT_EQ(plan.inputFrame(9), 28u);
    EXPECT_DOUBLE_EQ(plan.startSeconds(), 10.0 / 30);

    o.forcedRate = {-100, 1};  // 100 milliseconds per frame: the input runs at 10
    o.adjustedRate = {20, 1};
    plan = planOf(o, FakeInput(100, {30, 1}, 1000));
    EXPECT_EQ(plan.inputRate().num, 10u);
    EXPECT_EQ(plan.frames(), 40u);  // 2 seconds at 20: every frame shown twice
    EXPECT_EQ(plan.inputFrame(3), 11u);

    Options past;
    past.startFrame = 100;
    FramePlan refused;
    std::string error;
    EXPECT_FALSE(refused.build(past, FakeInput(100, {30, 1}, 1), error));
    EXPECT_NE(error.find("/s100: the input has 100 frames"), std::string::npos);
    past.startFrame = 5;
    past.endFrame = 4;
    EXPECT_FALSE(refused.build(past, FakeInput(100, {30, 1}, 1), error));
}

TEST(FramePlan, HintsOverrideTheirFramesAndLaterLinesWin) {
    std::vector<Hint> hints;
    std::string error;
    ASSERT_TRUE(
        parseHints("# start end rate peak key\n"
                   "0 9 60000\n"
                   "4, 5, 120000, 2, 1\r\n"
                   "\n"
                   "7 8 0 0 1\n",
                   "h", hints, error))
        << error;
    Options o;
    o.dataRate = 30000;
    const FramePlan plan = planOf(o, FakeInput(20, {30, 1}, 1000), hints);
    EXPECT_EQ(plan.target(0), 2000u);
    EXPECT_EQ(plan.peak(0), 6000u);  // /m3 of the hint's rate
    EXPECT_EQ(plan.target(4), 4000u);
    EXPECT_EQ(plan.peak(5), 8000u);
    EXPECT_TRUE(plan.keyRequested(4));
    EXPECT_FALSE(plan.keyRequested(5));
    EXPECT_EQ(plan.target(7), 1000u);  // rate 0 keeps /d
    EXPECT_TRUE(plan.keyRequested(7));
    EXPECT_EQ(plan.target(12), 1000u);

    for (const char *bad :
         {"5\n", "5 4\n", "1 2 x\n", "1 2 3 4 5 6\n", "1 2 3 4 2\n", "1 2 3 .5\n"}) {
        SCOPED_TRACE(bad);
        std::vector<Hint> none;
        EXPECT_FALSE(parseHints(std::string("0 1\n") + bad, "h.txt", none, error));
        EXPECT_NE(error.find("hint file 'h.txt', line 2"), std::string::npos) << error;
    }
}

}  // namespace
