// Track set-up from the host's parameters.
#include "audio/audio_track.h"

#include <gtest/gtest.h>

#include "codec/audio/audio_encoder.h"

namespace {

// Holds one set-up case: the host's audio parameters, the frame count and frame-rate fraction
// passed to setupAudioTrack, and the values the filled record must then hold.
struct TrackCase {
    TaviAudioParams params;
    uint32_t totalFrames, rateNum, rateDen;
    // These are the expected record values. In every case leadBytes is three quarters of
    // bytesPerSecond, for example 176400 × 3 / 4 = 132300.
    uint32_t rateFlags, bytesPerSecond, leadBytes, remaining;
};

class AudioTrackSetup : public testing::TestWithParam<TrackCase> {};

TEST_P(AudioTrackSetup, FillsTheRecord) {
    const TrackCase &c = GetParam();
    TaviAudioTrack track;
    // The record must be filled from the parameters, frame count and rate. Only the fields
    // compared below vary between cases; rawTotal, codedTotal and the zeroed counters are the same
    // for every format.
    ASSERT_TRUE(tavi::setupAudioTrack(track, c.params, c.totalFrames, c.rateNum, c.rateDen));
    EXPECT_EQ(track.trackId, c.params.trackId);
    EXPECT_EQ(track.rawTotal, 45u);
    EXPECT_EQ(track.codedTotal, 10u);
    EXPECT_EQ(track.rateFlags, c.rateFlags);
    EXPECT_EQ(track.maxDecoded, 0u);
    EXPECT_EQ(track.bytesPerSecond, c.bytesPerSecond);
    EXPECT_EQ(track.leadBytes, c.leadBytes);
    EXPECT_EQ(track.remaining, c.remaining);
    EXPECT_EQ(track.consumed, 0u);
    EXPECT_EQ(track.level, c.params.level);
    EXPECT_EQ(track.silence, 0u);
    ASSERT_NE(track.encoder, nullptr);
    EXPECT_EQ(track.encoder->channels, c.params.channels);
    // Releasing the track must leave its encoder pointer null, and the second call below relies on
    // that.
    tavi::releaseAudioTrack(track);
    EXPECT_EQ(track.encoder, nullptr);
    tavi::releaseAudioTrack(track);  // a second release is harmless
}

// 100 frames at 30000/1001 fps of 44100 stereo: 176400 x 100100 / 30000 =
// 588588 bytes. 10 frames at 25/1 of 22050 mono: 44100 x 10 / 25 = 17640.
// 7 frames at 3/1 of 8000 mono 8-bit: 16000 x 7 / 3 = 37333 -> 37336 -> 37336.
INSTANTIATE_TEST_SUITE_P(
    Formats, AudioTrackSetup,
    testing::Values(
        TrackCase{{7, 44100, 16, 2, 0, nullptr, nullptr},
                  100,
                  30000,
                  1001,
                  0xE000AC44u,
                  176400,
                  132300,
                  588588},
        TrackCase{
            {8, 22050, 8, 1, 5, nullptr, nullptr}, 10, 25, 1, 0x80005622u, 44100, 33075, 17640},
        TrackCase{{9, 8000, 8, 1, 0, nullptr, nullptr}, 7, 3, 1, 0x80001F40u, 16000, 12000, 37336},
        TrackCase{{9, 8000, 16, 1, 0, nullptr, nullptr}, 7, 0, 1, 0xC0001F40u, 16000, 12000, 0}));

// A six-channel 16-bit format is refused by the encoder. Set-up must then return false without
// leaving an encoder attached to the record.
TEST(AudioTrackSetupErrors, AFormatTheCoderCannotTakeFails) {
    TaviAudioTrack track;
    const TaviAudioParams params{1, 44100, 16, 6, 0, nullptr, nullptr};
    EXPECT_FALSE(tavi::setupAudioTrack(track, params, 10, 25, 1));
    EXPECT_EQ(track.encoder, nullptr);
}

}  // namespace
