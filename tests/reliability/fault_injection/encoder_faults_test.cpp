// The encoder meets a failed write at every point of a whole encode (the
// header's first write, each frame record, the host's flush, the close), a
// failed commit, a failed rename and a failed create. Every failure fails the
// session, throws the temporary file away and leaves an existing output as
// it was.
#include <gtest/gtest.h>

#include <set>

#include "container/layout_reader.h"
#include "fault_fixture.h"
#include "session/session_texts.h"
#include "small_clip.h"
#include "tavimake.h"

namespace reliability {
namespace {

using qel::test::readBytes;
using qel::test::ScratchDir;
namespace faults = qel::file::testing;

// Writes reach the disk in pieces of at most this many bytes, so that every
// frame record meets the disk in writes of its own.
constexpr uint32_t kBufferCap = 512;

// The step that made each write of a clean encode of the clip.
WriteSteps mapWrites(const ClipSpec &clip, const std::string &path) {
    FaultsCleared cleared;
    faults::capBuffers(kBufferCap);
    WriteSteps steps;
    const EncodeOutcome outcome = encodeClip(clip, path, [&](const std::string &step, auto &) {
        steps.resize(faults::writeCalls(), step);
    });
    steps.resize(faults::writeCalls(), "close");
    EXPECT_GT(outcome.size, 0u);
    return steps;
}

// A folder with an older output in it: another clip, complete.
struct Setting {
    ScratchDir dir;
    ClipSpec clip;
    std::string output = dir.path("clip.tav");
    std::vector<uint8_t> previous;
    std::vector<std::string> names = {"clip.tav"};
    Setting() {
        ClipSpec older;
        older.frames = 4;
        older.seed = 77;
        EXPECT_GT(encodeClip(older, output).size, 0u);
        previous = readBytes(output);
    }
};

TEST(EncoderFaults, EveryFailedWriteDiscardsTheFileAndKeepsThePreviousOutput) {
    Setting s;
    const WriteSteps steps = mapWrites(s.clip, s.dir.path("clean.tav"));
    std::filesystem::remove(s.dir.path("clean.tav"));
    // Every step that writes meets the disk: the record of frame n - 2 goes out
    // with frame n (the first with the header), the host's flush and the close.
    const std::set<std::string> kinds(steps.begin(), steps.end());
    for (uint32_t f = 2; f < s.clip.frames; f++)
        EXPECT_TRUE(kinds.count("frame " + std::to_string(f))) << f;
    EXPECT_TRUE(kinds.count("host flush") && kinds.count("close"));
    EXPECT_EQ(steps[0], "frame 2");
    // The host's flush answers 0 once any write up to its own has failed.
    uint64_t flushEnd = 0;
    for (uint64_t call = 0; call < steps.size(); call++)
        if (steps[call] == "host flush") flushEnd = call + 1;

    const struct {
        const char *what;
        uint32_t keeps;
        bool staysFull;
    } modes[] = {{"nothing written, the disk stays full", 0, true},
                 {"one byte written, later writes work again", 1, false}};
    for (const auto &mode : modes) {
        for (uint64_t call = 0; call < steps.size(); call++) {
            SCOPED_TRACE(std::string(mode.what) + ": write " + std::to_string(call) + " in " +
                         steps[call]);
            FaultsCleared cleared;
            faults::capBuffers(kBufferCap);
            faults::failWriteCall(call, mode.keeps, mode.staysFull);
            // The file layer notices the failed write in the step that made
            // it; the session has failed by the last frame.
            bool noticed = false, failed = false;
            const EncodeOutcome outcome = encodeClip(
                s.clip, s.output, [&](const std::string &step, TaviMakeSession &session) {
                    if (step == steps[call]) noticed = session.writer->writeError != 0;
                    failed = session.errorFlag != 0;
                });
            EXPECT_TRUE(outcome.opened);
            EXPECT_EQ(outcome.size, 0u) << "a failed encode reports no size";
            EXPECT_EQ(outcome.hostFlush, call < flushEnd ? 0u : 1u);
            if (steps[call] != "close") {
                EXPECT_TRUE(noticed);
                EXPECT_TRUE(failed);
            }
            expectUntouched(s.output, s.previous, s.dir.dir(), s.names);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

TEST(EncoderFaults, AFailedCommitFailsTheSession) {
    Setting s;
    // Commit 0 is the flush the driver makes after the first frame record,
    // 1 the host's flush, 2 the close's; past them the encode meets no
    // failure and succeeds.
    for (uint64_t call = 0;; call++) {
        SCOPED_TRACE("commit " + std::to_string(call));
        ASSERT_LT(call, 10u);
        FaultsCleared cleared;
        faults::failOperation(Operation::Commit, call);
        const EncodeOutcome outcome = encodeClip(s.clip, s.output);
        if (outcome.size > 0) {
            EXPECT_EQ(call, 3u);
            break;
        }
        EXPECT_EQ(outcome.hostFlush, call <= 1 ? 0u : 1u);
        expectUntouched(s.output, s.previous, s.dir.dir(), s.names);
    }
}

TEST(EncoderFaults, AFailedRenameKeepsThePreviousOutputAndTheNewFileUnderItsTemporaryName) {
    Setting s;
    FaultsCleared cleared;
    faults::failOperation(Operation::Rename);
    const EncodeOutcome outcome = encodeClip(s.clip, s.output);
    EXPECT_GT(outcome.size, 0u);
    EXPECT_EQ(outcome.errors, std::vector<std::string>{tavi::kCannotRenameText});
    EXPECT_TRUE(readBytes(s.output) == s.previous);
    tavi::container::Layout layout;
    EXPECT_EQ(tavi::container::readLayoutFile((s.output + ".tmp").c_str(), layout),
              tavi::container::LayoutError::None);
    EXPECT_EQ(layout.header.framesPresent, s.clip.frames);
}

TEST(EncoderFaults, ATemporaryFileThatCannotBeCreatedIsReportedAndTouchesNothing) {
    Setting s;
    FaultsCleared cleared;
    faults::failOperation(Operation::Create);
    const EncodeOutcome outcome = encodeClip(s.clip, s.output);
    EXPECT_FALSE(outcome.opened);
    EXPECT_EQ(outcome.errors, std::vector<std::string>{tavi::kCreateFailedText});
    expectUntouched(s.output, s.previous, s.dir.dir(), s.names);
}

}  // namespace
}  // namespace reliability
