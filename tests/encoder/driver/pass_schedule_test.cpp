// When passes run and which frames they write, through TaviMakePutVideo and
// TaviMakeClose: the sliding queue, forced and requested key frames, calls
// the session ignores, a cancel, and the header flush of the first pass.
#include <gtest/gtest.h>

#include "container/layout_reader.h"
#include "driver_fixture.h"
#include "support/scratch_dir.h"

namespace tavi::driver_test {
namespace {

using qel::test::ScratchDir;

// With a preview of 2, a pass starts whenever the queue holds two pictures and writes one frame,
// leaving one queued. The picture that completes the declared count writes everything that
// remains.
TEST(PassSchedule, PreviewTwoWithFiveFramesWritesOneFramePerPassThenTheLastTwo) {
    ScratchDir dir;
    SessionArgs a;
    a.totalFrames = 5;
    a.previewFrames = 2;
    DriverSession s(dir.path("five.tav"), a);
    ASSERT_TRUE(s.opened());
    std::vector<uint32_t> written, queued;
    for (int f = 0; f < 5; f++) {
        s.put(500, 2000);
        written.push_back(s->framesWritten);
        queued.push_back(s->queuedCount);
    }
    EXPECT_EQ(written, (std::vector<uint32_t>{0, 1, 2, 3, 5}));
    EXPECT_EQ(queued, (std::vector<uint32_t>{1, 1, 1, 1, 0}));
    // Each "Compressing" status: the frame it is for, and the picture whose
    // arrival started the pass.
    std::vector<std::pair<int32_t, uint32_t>> passes;
    for (const Status &st : s.statuses) {
        EXPECT_EQ(st.frame, static_cast<int32_t>(st.framesWritten));
        passes.emplace_back(st.frame, st.framesPut);
    }
    // framesPut is the index of the arriving picture: picture 4, the last, starts the passes for
    // both frame 3 and frame 4.
    EXPECT_EQ(passes,
              (std::vector<std::pair<int32_t, uint32_t>>{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 4}}));
    EXPECT_GT(s.close(), 0u);
}

// Writes a file with key frames requested at the given frame numbers. It then returns the frames
// the file's index marks as key, after checking each one against the encoder's own key flag.
std::vector<uint32_t> keyFramesOfFile(uint32_t keyInterval, uint32_t frames,
                                      std::vector<uint32_t> requests) {
    ScratchDir dir;
    SessionArgs a;
    a.totalFrames = frames;
    a.keyInterval = keyInterval;
    a.previewFrames = 2;
    const std::string out = dir.path("keys.tav");
    DriverSession s(out, a);
    for (uint32_t f = 0; f < frames; f++) {
        const bool asked = std::count(requests.begin(), requests.end(), f) > 0;
        s.put(400, 2000, asked ? 1 : 0);
    }
    EXPECT_GT(s.close(), 0u);
    container::Layout layout;
    EXPECT_EQ(container::readLayoutFile(out.c_str(), layout), container::LayoutError::None);
    std::vector<uint32_t> keys;
    for (uint32_t f = 0; f < layout.header.framesPresent; f++) {
        if (container::entryIsKey(layout.index[f])) keys.push_back(f);
        EXPECT_EQ(s.reconstructions[f].key, container::entryIsKey(layout.index[f])) << f;
    }
    return keys;
}

TEST(PassSchedule, KeyFramesOfTheFileFollowTheCountdownAndTheRequests) {
    // The first frame is a key frame whatever was asked; the countdown runs
    // as if only the host's requests stood.
    EXPECT_EQ(keyFramesOfFile(3, 10, {}), (std::vector<uint32_t>{0, 2, 5, 8}));
    // The request at 3 restarts the countdown, so the next key frames come at 6 and then 9.
    EXPECT_EQ(keyFramesOfFile(3, 10, {3}), (std::vector<uint32_t>{0, 2, 3, 6, 9}));
    // A request for frame 0 restarts the countdown there, so the key frame that fell on 2 in the
    // first case moves to 3.
    EXPECT_EQ(keyFramesOfFile(3, 8, {0}), (std::vector<uint32_t>{0, 3, 6}));
    // An interval of 0 forces no key frames, which leaves only the first frame and the request.
    EXPECT_EQ(keyFramesOfFile(0, 6, {4}), (std::vector<uint32_t>{0, 4}));
}

TEST(PassSchedule, CallsAfterTheEndOrACancelChangeNothing) {
    ScratchDir dir;
    {
        SCOPED_TRACE("every declared frame given");
        SessionArgs a;
        a.totalFrames = 3;
        DriverSession s(dir.path("end.tav"), a);
        for (int f = 0; f < 3; f++) s.put(400, 2000);
        ASSERT_EQ(s->framesWritten, 3u);
        // The size, status count and reconstruction count are taken before the extra put, so that
        // any work it did would show.
        const uint32_t size = QELFileSize(s->writer);
        const size_t statuses = s.statuses.size();
        s.put(400, 2000, 1);
        EXPECT_EQ(s->framesWritten, 3u);
        EXPECT_EQ(s->queuedCount, 0u);
        EXPECT_EQ(QELFileSize(s->writer), size);
        EXPECT_EQ(s.statuses.size(), statuses);
        EXPECT_EQ(s.reconstructions.size(), 3u);
    }
    {
        SCOPED_TRACE("cancelled");
        SessionArgs a;
        a.totalFrames = 6;
        DriverSession s(dir.path("cancel.tav"), a);
        // The cancel is set while frame 1 is compressed. After three pictures, frames 0 and 1 are
        // written and one picture stays queued.
        s.cancelAtFrame = 1;
        for (int f = 0; f < 3; f++) s.put(400, 2000);
        ASSERT_EQ(s->cancelFlag, 1u);
        ASSERT_EQ(s->framesWritten, 2u);
        ASSERT_EQ(s->queuedCount, 1u);
        // The queued frame's key mark is kept to show that later key requests do not reach it.
        const uint32_t key = s->queueKey[0];
        const size_t statuses = s.statuses.size();
        s.put(400, 2000, 1);
        s.put(400, 2000, 1);
        EXPECT_EQ(s->framesWritten, 2u);
        EXPECT_EQ(s->queuedCount, 1u);
        EXPECT_EQ(s->queueKey[0], key);
        EXPECT_EQ(s.statuses.size(), statuses);
        // The close runs no further pass: the file holds the frames written.
        EXPECT_GT(s.close(), 0u);
        expectFileAgreesWithEncoder(dir.path("cancel.tav"), s.reconstructions);
    }
}

TEST(PassSchedule, CancelDuringTheLastPassKeepsTheFramesWrittenUpToIt) {
    ScratchDir dir;
    SessionArgs a;
    a.totalFrames = 6;
    // A preview of 64 holds all six pictures until the last one, so every frame is written during
    // the final put.
    a.previewFrames = 64;
    a.tracks = {toneTrack(9, 8000, 1)};
    const std::string out = dir.path("cancel-last.tav");
    DriverSession s(out, a);
    s.cancelAtFrame = 2;  // the host stops while frame 2 is being compressed
    for (int f = 0; f < 6; f++) s.put(400, 2000);
    EXPECT_EQ(s->framesWritten, 3u);  // frame 2 is completed, then the pass stops
    EXPECT_EQ(s->queuedCount, 0u);
    EXPECT_GT(s.close(), 0u);
    container::Layout layout;
    ASSERT_EQ(container::readLayoutFile(out.c_str(), layout), container::LayoutError::None);
    // The header counts the three frames present but keeps the six declared.
    EXPECT_EQ(layout.header.framesPresent, 3u);
    EXPECT_EQ(layout.header.framesDeclared, 6u);
    expectFileAgreesWithEncoder(out, s.reconstructions);
}

TEST(PassSchedule, TheFirstPassBringsTheHeaderOnDiskUpToDate) {
    ScratchDir dir;
    SessionArgs a;
    a.totalFrames = 8;
    const std::string out = dir.path("flushed.tav");
    DriverSession s(out, a);
    s.put(400, 2000);
    s.put(400, 2000);
    // The second picture starts the first pass.
    ASSERT_EQ(s->framesWritten, 1u);
    container::Layout layout;
    ASSERT_EQ(container::readLayoutFile((out + ".tmp").c_str(), layout),
              container::LayoutError::None);
    EXPECT_EQ(layout.header.framesPresent, 1u);
    // The .tmp file's header and index already cover the first frame, and its size field matches
    // the file length.
    EXPECT_EQ(layout.index[1], s->frameOffsets[1]);
    EXPECT_EQ(uint64_t{layout.header.sizeMinus8} + 8, layout.fileSize);
    // Further small frames wait for 200000 more bytes (or a minute).
    s.put(400, 2000);
    ASSERT_EQ(container::readLayoutFile((out + ".tmp").c_str(), layout),
              container::LayoutError::None);
    EXPECT_EQ(layout.header.framesPresent, 1u);
    EXPECT_EQ(s->nextFlushSize, layout.fileSize + 200000);
}

}  // namespace
}  // namespace tavi::driver_test
