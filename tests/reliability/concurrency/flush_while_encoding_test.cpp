// TaviMakeFlush from a second thread while the first one encodes: after every
// successful flush the file on disk, read up to the size its header gives,
// is a complete Tavi file of the frames it counts (every frame and all of
// its sound decode), the counts never go back, and the finished file is the
// one an encode without flushes writes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "qelutil_tavidec.h"
#include "small_clip.h"
#include "support/scratch_dir.h"
#include "tavimake.h"

namespace reliability {
namespace {

using qel::test::readBytes;
using qel::test::ScratchDir;
using qel::test::writeBytes;

uint32_t wordAt(const std::vector<uint8_t> &bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

// The file as a flush left it: its bytes up to the header's size, which must
// all be there. Decodes every frame and the whole track; the frames counted.
uint32_t checkFlushedFile(const std::vector<uint8_t> &bytes, const std::string &copy) {
    EXPECT_GE(bytes.size(), 44u);
    if (bytes.size() < 44) return 0;
    const uint64_t size = uint64_t{wordAt(bytes, 4)} + 8;
    EXPECT_LE(size, bytes.size()) << "the header counts bytes that are not there";
    if (size > bytes.size()) return 0;
    writeBytes(copy, std::string(bytes.begin(), bytes.begin() + long(size)));

    char error[256] = "";
    TaviDecoder *decoder = TaviDecOpen(copy.c_str(), TAVIDEC_PIXELS, error, sizeof error);
    EXPECT_NE(decoder, nullptr) << error;
    if (!decoder) return 0;
    TaviDecInfo info{};
    TaviDecGetInfo(decoder, &info);
    TaviDecFrame frame{};
    uint32_t decoded = 0;
    for (int32_t status; (status = TaviDecNextFrame(decoder, &frame)) != 0; decoded++)
        EXPECT_EQ(status, 1) << TaviDecError(decoder);
    EXPECT_EQ(decoded, info.framesPresent);
    int16_t samples[4096];
    int32_t got;
    while ((got = TaviDecAudio(decoder, 0, samples, 4096)) > 0) {
    }
    EXPECT_EQ(got, 0) << TaviDecError(decoder);
    TaviDecClose(decoder);
    return info.framesPresent;
}

TEST(FlushWhileEncoding, EveryFlushLeavesACompleteFileOfTheFramesItCounts) {
    ScratchDir dir;
    ClipSpec clip;
    clip.frames = 16;
    clip.previewFrames = 2;
    clip.flushAfter = 0;
    const std::string baseline = dir.path("baseline.tav");
    ASSERT_GT(encodeClip(clip, baseline).size, 0u);
    const std::vector<uint8_t> expected = readBytes(baseline);

    const std::string output = dir.path("flushed.tav");
    uint32_t successfulFlushes = 0;
    for (int round = 0; round < 6 && !::testing::Test::HasFailure(); round++) {
        std::atomic<bool> stop{false};
        std::thread flusher;
        const EncodeOutcome outcome =
            encodeClip(clip, output, [&](const std::string &step, TaviMakeSession &session) {
                if (step == "TaviMake") {
                    flusher = std::thread([&, s = &session] {
                        uint32_t frames = 0;
                        while (!stop.load()) {
                            if (TaviMakeFlush(s) != 1) continue;
                            const uint32_t now =
                                checkFlushedFile(readBytes(output + ".tmp"), dir.path("copy.tav"));
                            EXPECT_GE(now, frames) << "the frame count went back";
                            frames = now;
                            successfulFlushes++;
                            if (::testing::Test::HasFailure()) return;
                        }
                    });
                }
                if (step == "frame " + std::to_string(clip.frames - 1)) {
                    stop = true;
                    flusher.join();
                }
            });
        EXPECT_GT(outcome.size, 0u);
        EXPECT_TRUE(readBytes(output) == expected) << "round " << round;
    }
    EXPECT_GT(successfulFlushes, 6u);
}

}  // namespace
}  // namespace reliability
