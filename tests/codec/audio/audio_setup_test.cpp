// Block and band set-up of the audio coder for the usual stream formats.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "codec/audio/audio_encoder.h"

namespace {

// Expected set-up for one stream format: n is the block length in bins, bands is the band count,
// and the two edges are spot checks inside the band table.
struct SetupCase {
    uint32_t sampleRate;
    uint32_t channels;
    uint32_t n;
    uint32_t bands;
    uint32_t secondEdge;  // bin where the 100 Hz band starts
    uint32_t lastEdge;    // start of the last band
};

class AudioSetup : public testing::TestWithParam<SetupCase> {};

// Worked case 44100 stereo: n 4096 gives an overlap of 256, a scale of 1/64 and a last edge of
// 2048. The bands must tile bins 0 to n/2 in strictly rising steps.
TEST_P(AudioSetup, BlockLengthOverlapAndBands) {
    const SetupCase &c = GetParam();
    tavi::AudioEncoderPtr encoder(tavi::createAudioEncoder(c.sampleRate, c.channels));
    ASSERT_NE(encoder, nullptr);
    EXPECT_EQ(encoder->blockLength, c.n);
    EXPECT_EQ(encoder->overlap, c.n / 16);
    EXPECT_FLOAT_EQ(encoder->scale, 1.0f / std::sqrt(static_cast<float>(c.n)));
    EXPECT_EQ(encoder->firstBlock, 1u);
    EXPECT_EQ(encoder->bandCount, c.bands);
    EXPECT_EQ(encoder->bandEdges[0], 0u);
    EXPECT_EQ(encoder->bandEdges[1], c.secondEdge);
    EXPECT_EQ(encoder->bandEdges[c.bands - 1], c.lastEdge);
    // One edge more than there are bands, so the closing edge at n/2 sits at index bands.
    EXPECT_EQ(encoder->bandEdges[c.bands], c.n / 2);
    for (uint32_t j = 0; j < c.bands; ++j) {
        EXPECT_LT(encoder->bandEdges[j], encoder->bandEdges[j + 1]) << "band " << j;
        EXPECT_GT(encoder->bandNorm[j], 0.7f);
        EXPECT_LT(encoder->bandNorm[j], 1.0f);
        // prevStep starts at zero for every band, before any block is coded.
        EXPECT_EQ(encoder->prevStep[j], 0.0f);
    }
    // The output room must hold the worst case that audioBlockBound gives for this block length.
    EXPECT_GE(encoder->outputCapacity, tavi::audioBlockBound(c.n));
}

// 44100 stereo: h = 44100, edges f * 2048 / 44100. 22050 mono: h = 11025,
// f * 512 / 11025. 8000 mono: h = 4000, f * 256 / 4000.
INSTANTIATE_TEST_SUITE_P(Formats, AudioSetup,
                         testing::Values(SetupCase{44100, 2, 4096, 25, 4, 719},
                                         SetupCase{22050, 1, 1024, 23, 4, 441},
                                         SetupCase{8000, 1, 512, 18, 6, 236},
                                         SetupCase{11025, 2, 1024, 23, 4, 441}));

// The sums come to about 1.0993 and 1.1358, so the norms are about 0.9097 and 0.8804, inside the
// 0.7 to 1 range checked above.
TEST(AudioSetup, BandNormIsOneOverTheSpreadingWeightsReachingTheBand) {
    tavi::AudioEncoderPtr encoder(tavi::createAudioEncoder(44100, 2));
    ASSERT_NE(encoder, nullptr);
    // Band 0 sees w(0..7); band 24 sees w(-3..0).
    const float first =
        1.0f + 0.07875f + 0.0146941f + 0.0052495f + 0.0005273f + 5.07e-5f + 4.8e-6f + 4.0e-7f;
    const float last = 3.8e-6f + 0.0010497f + 0.13477009f + 1.0f;
    EXPECT_FLOAT_EQ(encoder->bandNorm[0], 1.0f / first);
    EXPECT_FLOAT_EQ(encoder->bandNorm[24], 1.0f / last);
}

// Zero or 65536 for the rate, and zero or three channels, each give a null encoder.
TEST(AudioSetup, RefusesFormatsItCannotCode) {
    EXPECT_EQ(tavi::createAudioEncoder(0, 1), nullptr);
    EXPECT_EQ(tavi::createAudioEncoder(65536, 1), nullptr);
    EXPECT_EQ(tavi::createAudioEncoder(44100, 0), nullptr);
    EXPECT_EQ(tavi::createAudioEncoder(44100, 3), nullptr);
}

TEST(AudioSetup, OutputRoomCoversAFullScaleNoiseBlockAtTheFinestLevel) {
    // 2 x 29 + 25 x 8 + 512 groups x 5 + 4094 x 16 bits, word aligned.
    EXPECT_EQ(tavi::audioBlockBound(4096), 8544u);
    // 8192 bytes is 4096 values of 16 bits, so the room exceeds the raw block.
    EXPECT_GT(tavi::audioBlockBound(4096), 8192u);
}

}  // namespace
