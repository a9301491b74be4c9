// Whole files written through the library: for every kind of file the
// header, track tables and index agree with the records, and every frame's
// planes decode to exactly what the encoder reconstructed.
#include <gtest/gtest.h>

#include "driver_fixture.h"
#include "support/scratch_dir.h"

namespace tavi::driver_test {
namespace {

// One row of the table holds a label for the trace, the session's arguments, the number of
// pictures actually put, and the rate and peak passed with each put.
struct FileCase {
    const char *what;
    SessionArgs args;
    uint32_t framesGiven;  // may be fewer than declared
    uint32_t rate, peak;
};

SessionArgs args(uint32_t width, uint32_t height, uint32_t frames, uint32_t flags,
                 uint32_t previewFrames, uint32_t keyInterval,
                 std::vector<TaviAudioParams> tracks = {}) {
    SessionArgs a;
    a.width = width;
    a.height = height;
    a.totalFrames = frames;
    a.flags = flags;
    a.previewFrames = previewFrames;
    a.keyInterval = keyInterval;
    a.tracks = std::move(tracks);
    return a;
}

// The rows vary size, flags, preview, key interval and tracks. Odd sizes such as 41 x 23 and 97 x
// 32 reach the plane edges, one row declares 9 frames but gives 4, and the last row limits every
// frame to a rate of 40 and a peak of 60.
const FileCase kFiles[] = {
    {"colour, no audio", args(48, 32, 5, 0, 2, 0), 5, 600, 3000},
    {"colour, two tracks, preview 64",
     args(40, 24, 6, 0, 64, 0, {toneTrack(1, 8000, 1), toneTrack(2, 11025, 2)}), 6, 500, 2000},
    {"grayscale with audio", args(41, 23, 5, 100, 2, 0, {toneTrack(3, 8000, 2)}), 5, 300, 2000},
    {"alpha, key interval 2", args(40, 24, 6, 1000, 3, 2), 6, 500, 2000},
    {"grayscale and alpha", args(40, 24, 4, 1100, 2, 0), 4, 400, 2000},
    {"height halved (1)", args(48, 65, 4, 1, 2, 0), 4, 400, 2000},
    {"height halved (2)", args(48, 64, 4, 2, 2, 0), 4, 400, 2000},
    {"width halved", args(97, 32, 4, 3, 2, 0), 4, 400, 2000},
    {"both halved (4) with audio", args(96, 64, 4, 4, 2, 3, {toneTrack(4, 8000, 1)}), 4, 400, 2000},
    {"both halved (5), grayscale", args(96, 63, 4, 105, 2, 0), 4, 400, 2000},
    {"fewer frames than declared, preview 64", args(40, 24, 9, 0, 64, 3, {toneTrack(5, 8000, 1)}),
     4, 500, 2000},
    {"tight budget, key interval 1", args(48, 32, 4, 0, 2, 1), 4, 40, 60},
};

// Each case gets its own scratch directory, puts every picture, closes, and must report no errors.
TEST(WholeFile, RecordsAgreeWithTheHeaderAndDecodeToTheReconstruction) {
    for (const FileCase &c : kFiles) {
        SCOPED_TRACE(c.what);
        qel::test::ScratchDir dir;
        const std::string out = dir.path("clip.tav");
        DriverSession s(out, c.args);
        ASSERT_TRUE(s.opened());
        for (uint32_t f = 0; f < c.framesGiven; f++) s.put(c.rate, c.peak);
        ASSERT_GT(s.close(), 0u);
        EXPECT_TRUE(s.errors.empty());
        // There is one reconstruction per picture given, not per frame declared, so the short row
        // expects 4.
        ASSERT_EQ(s.reconstructions.size(), c.framesGiven);
        expectFileAgreesWithEncoder(out, s.reconstructions);
    }
}

}  // namespace
}  // namespace tavi::driver_test
