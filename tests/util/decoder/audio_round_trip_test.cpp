// Audio tracks through a file and back: the declared length exactly, and a
// quality that falls with the compression level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "clip_writer.h"
#include "decoded_file.h"
#include "media/tavi_file_layout.h"
#include "media/tavi_frame_record.h"
#include "support/scratch_dir.h"

namespace decoder_test {
namespace {

double snr(const std::vector<int16_t> &signal, const std::vector<int16_t> &decoded, size_t count) {
    double power = 0.0, noise = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double d = static_cast<double>(signal[i]) - decoded[i];
        power += static_cast<double>(signal[i]) * signal[i];
        noise += d * d;
    }
    return 10.0 * std::log10(power / std::max(noise, 1e-9));
}

// Coded bytes of each track's packets over the whole file, read through
// the decoder's record reader.
std::vector<uint64_t> codedBytesPerTrack(const std::string &path) {
    QELFileHandle *file = QELFileOpen(1 << 16, path.c_str(), QELFILE_READ);
    qel::media::TaviFileLayout layout;
    const std::string error = qel::media::readTaviLayout(file, layout);
    EXPECT_EQ(error, "");
    std::vector<uint64_t> bytes(layout.tracks.size());
    for (uint32_t f = 0; f < layout.framesPresent; ++f) {
        std::vector<uint8_t> record(layout.recordEnd(f) - layout.recordStart(f));
        QELFileSetPos(file, layout.recordStart(f));
        QELFileGet(file, record.data(), static_cast<uint32_t>(record.size()));
        qel::media::FrameRecordView view;
        const std::string error = qel::media::splitFrameRecord(
            record.data(), static_cast<uint32_t>(record.size()), layout, view);
        EXPECT_EQ(error, "");
        for (size_t t = 0; t < bytes.size(); ++t) bytes[t] += view.audio[t].blockBytes;
    }
    QELFileClose(file);
    return bytes;
}

// One track per level, 44100 Hz stereo, half a second of a chord spread
// over the mid and high bands. The block that ends a track repeats its last
// sample to its end, so the quality is measured without the last block.
TEST(DecoderAudio, TracksHaveTheirDeclaredLengthAndQualityFallsWithTheLevel) {
    qel::test::ScratchDir dir;
    const uint32_t levels[] = {0, 2, 5, 10, 20, 40, 99};
    ClipSpec plan;
    plan.width = plan.height = 16;
    plan.frames = 13;  // 0.52 seconds at 25 frames per second
    for (uint32_t level : levels) plan.tracks.push_back({44100, 2, level, {}});
    const Clip clip = writeClip(plan, dir.path("audio.tav"));
    const DecodedFile file = decodeFile(clip.path);
    ASSERT_EQ(file.error, "");
    ASSERT_EQ(file.audio.size(), std::size(levels));
    const std::vector<uint64_t> coded = codedBytesPerTrack(clip.path);

    const uint32_t declared = 44100 * 4 * 13 / 25;
    std::printf("level   SNR dB   coded bytes   bytes/s\n");
    double previousSnr = 1e9;
    uint64_t previousBytes = UINT64_MAX;
    for (size_t t = 0; t < std::size(levels); ++t) {
        SCOPED_TRACE(levels[t]);
        EXPECT_EQ(file.tracks[t].declaredBytes, declared);
        ASSERT_EQ(file.audio[t].size() * 2, declared);
        ASSERT_GE(clip.audio[t].size(), file.audio[t].size());
        const double quality = snr(clip.audio[t], file.audio[t], file.audio[t].size() - 4096);
        std::printf("%5u   %6.2f   %11llu   %7.0f\n", levels[t], quality,
                    static_cast<unsigned long long>(coded[t]), coded[t] / 0.52);
        if (levels[t] == 0) {
            EXPECT_GE(quality, 30.0);
        }
        EXPECT_LE(quality, previousSnr + 0.5);
        EXPECT_LE(coded[t], previousBytes);
        previousSnr = quality;
        previousBytes = coded[t];
    }
}

// Tracks of every block length and channel count, and one that ends
// before the file does (the frame rate makes the last frames' targets reach
// past the track's end): each comes back at its declared length, packets
// with nothing for a frame included.
TEST(DecoderAudio, EveryTrackShapeComesBackWhole) {
    qel::test::ScratchDir dir;
    ClipSpec plan;
    plan.width = plan.height = 8;
    plan.frames = 20;
    plan.rateNum = 10;
    plan.tracks = {{8000, 1, 4, {{440, 3000}}},
                   {22050, 2, 4, {{880, 3000}}},
                   {44100, 1, 4, {{1320, 3000}}},
                   {11025, 2, 4, {{3000, 2000}}}};
    const Clip clip = writeClip(plan, dir.path("tracks.tav"));
    const DecodedFile file = decodeFile(clip.path);
    ASSERT_EQ(file.error, "");
    for (size_t t = 0; t < plan.tracks.size(); ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(file.tracks[t].sampleRate, plan.tracks[t].sampleRate);
        EXPECT_EQ(file.tracks[t].channels, plan.tracks[t].channels);
        EXPECT_EQ(file.tracks[t].sourceBits, 16u);
        EXPECT_EQ(file.tracks[t].trackId, 100 + t);
        EXPECT_EQ(file.audio[t].size() * 2, file.tracks[t].declaredBytes);
        EXPECT_GT(snr(clip.audio[t], file.audio[t], file.audio[t].size() / 2), 15.0);
    }
}

}  // namespace
}  // namespace decoder_test
