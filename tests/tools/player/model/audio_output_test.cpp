// The null sound output plays its queue at the sample rate of the clock it
// is given: the count of played frames stops when the queue runs dry or
// while paused, and the queue has a limit.
#include <gtest/gtest.h>

#include "platform/audio_out.h"

namespace qel::platform {
namespace {

TEST(NullAudioOutput, PlaysItsQueueAtTheSampleRate) {
    int64_t now = 0;
    NullAudioOutput out([&] { return now; }, 2);
    std::string error;
    ASSERT_TRUE(out.start(8000, 2, error)) << error;
    const std::vector<int16_t> second(16000, 1);
    EXPECT_EQ(out.write(second.data(), second.size()), 16000u);
    now = 250000;
    EXPECT_EQ(out.framesPlayed(), 2000u);
    out.setPaused(true);
    now = 900000;
    EXPECT_EQ(out.framesPlayed(), 2000u);  // nothing plays while paused
    out.setPaused(false);
    now = 1650000;
    EXPECT_EQ(out.framesPlayed(), 8000u);  // all of it, and no further
    now = 3000000;                         // the queue stood empty for 1.35 s
    EXPECT_EQ(out.write(second.data(), 8000), 8000u);
    now = 3100000;
    EXPECT_EQ(out.framesPlayed(), 8800u);
    EXPECT_EQ(out.framesWritten(), 12000u);
    // The queue holds 2 seconds: of 3 seconds offered, what fits is taken.
    const std::vector<int16_t> three(48000, 1);
    EXPECT_EQ(out.write(three.data(), three.size()), 2 * (16000 - 3200u));
    out.stop();
    EXPECT_EQ(out.write(second.data(), 2), 0u);
    EXPECT_FALSE(out.start(44100, 0, error));
    EXPECT_NE(error.find("not supported"), std::string::npos);
}

}  // namespace
}  // namespace qel::platform
