// Failures during a pass: a short write and a plane encoder that cannot get
// its working memory both fail the session, and the close throws the file
// away while an existing output stays as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "driver_fixture.h"
#include "qelfile_testing.h"
#include "session/session_internal.h"
#include "support/scratch_dir.h"

namespace tavi::driver_test {
namespace {

using qel::test::readBytes;
using qel::test::ScratchDir;
using qel::test::writeBytes;

TEST(PassFailure, AShortWriteFailsTheSessionAndTheCloseKeepsTheOldOutput) {
    struct Case {
        const char *what;
        std::vector<TaviAudioParams> tracks;
        bool failsInThePass;  // the record reaches the disk at once
    } cases[] = {
        // The audio packet writer seeks back to its size fields, which
        // writes the buffer out.
        {"with audio: the frame's record meets the full disk", {toneTrack(1, 8000, 1)}, true},
        {"without audio: the close's flush meets it", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string out = dir.path("out.tav");
        writeBytes(out, "old");
        SessionArgs a;
        a.totalFrames = 20;
        a.rateNum = 5;  // every frame brings 0.2 s of audio
        a.tracks = c.tracks;
        DriverSession s(out, a);
        s.put(500, 2000);
        s.put(500, 2000);
        ASSERT_EQ(s->framesWritten, 1u);
        qel::file::testing::failWritesAfter(0);  // the disk is full from now on
        s.put(500, 2000);
        EXPECT_EQ(s->errorFlag, c.failsInThePass ? 1u : 0u);
        EXPECT_EQ(s->framesWritten, c.failsInThePass ? 1u : 2u);
        if (c.failsInThePass) {
            EXPECT_EQ(s->frameOffsets[2], 0u) << "the frame's end stays unset";
        }
        s.put(500, 2000);
        const uint32_t size = s.close();
        qel::file::testing::clearWriteFaults();
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(readBytes(out), (std::vector<uint8_t>{'o', 'l', 'd'}));
        EXPECT_FALSE(std::filesystem::exists(out + ".tmp"));
    }
}

TEST(PassFailure, APlaneEncoderFailureLeavesTheQueueAndDiscardsTheFile) {
    ScratchDir dir;
    const std::string out = dir.path("out.tav");
    SessionArgs a;
    a.totalFrames = 6;
    DriverSession s(out, a);
    s.put(500, 2000);
    const TaviMakeSession before = *s;
    // The frame's working memory cannot be had: a reservation larger than
    // any block waits in this thread's table.
    uint8_t *tooLarge = nullptr;
    reserveBuffer(tooLarge, UINT64_MAX);
    s.put(500, 2000);
    EXPECT_EQ(s->errorFlag, 1u);
    EXPECT_EQ(s->framesWritten, 0u);
    EXPECT_EQ(s->queuedCount, 2u);
    EXPECT_EQ(s->yQueue[0], before.yQueue[0]);
    EXPECT_EQ(s->yQueue[1], before.yQueue[1]);
    EXPECT_EQ(s->budgetCarry, 0);
    EXPECT_TRUE(s.reconstructions.empty());
    s.put(500, 2000);  // the queue is full: nothing more is taken
    EXPECT_EQ(s->queuedCount, 2u);
    EXPECT_EQ(s.close(), 0u);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_FALSE(std::filesystem::exists(out + ".tmp"));
}

}  // namespace
}  // namespace tavi::driver_test
