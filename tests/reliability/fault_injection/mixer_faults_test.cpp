// TaviMix meets a failed write at every point of a mix (also when it mixes a
// file onto itself), input reads that fail part way, a failed commit, a
// failed rename, an input that cannot be opened and a failed create. Every
// failure is reported, throws the temporary file away and leaves the input
// and an existing output as they were.
#include <gtest/gtest.h>

#include "fault_fixture.h"
#include "mix/mix_texts.h"
#include "session/session_texts.h"
#include "small_clip.h"
#include "tavimake.h"

namespace reliability {
namespace {

using qel::test::readBytes;
using qel::test::ScratchDir;
namespace faults = qel::file::testing;

// Both the write count and every failing run pass this cap to capBuffers, so call n in the failing
// loop is the same write as call n of the clean count.
constexpr uint32_t kBufferCap = 512;  // as for the encoder: many small writes

// Each test expects size 0 whenever the mix fails; errors holds, in order, the texts collected
// while TaviMix ran.
struct MixOutcome {
    uint32_t size = 0;
    std::vector<std::string> errors;
};

// Adds a tone as track 5 to input, written to output.
MixOutcome mix(const std::string &input, const std::string &output) {
    ErrorTexts texts;
    ToneState tone;
    // The parameters hold the address of tone, so tone must stay alive until TaviMix returns.
    TaviAudioParams track{5, 11025, 16, 1, 4, &tone, toneAudio};
    MixOutcome outcome;
    outcome.size = TaviMix(input.c_str(), output.c_str(), 0, 0, 0, 1, &track, ErrorTexts::callback);
    outcome.errors = texts.texts();
    return outcome;
}

// A folder with an input clip and an older output (another clip).
struct Setting {
    // Declared before input and output because members are initialised in declaration order and
    // both paths are built from dir.
    ScratchDir dir;
    std::string input = dir.path("in.tav"), output = dir.path("out.tav");
    std::vector<uint8_t> inputBytes, previous;
    // After any failed mix the folder must hold exactly these two names; a leftover "out.tav.tmp"
    // or "in.tav.tmp" makes the comparison fail.
    std::vector<std::string> names = {"in.tav", "out.tav"};
    Setting() {
        ClipSpec clip;
        EXPECT_GT(encodeClip(clip, input).size, 0u);
        // A different frame count and seed make the older output differ from the input, so a mix
        // result left in its place would not match previous.
        clip.frames = 3;
        clip.seed = 40;
        EXPECT_GT(encodeClip(clip, output).size, 0u);
        // Read only after both clips exist; these are the baselines every later check compares
        // against.
        inputBytes = readBytes(input);
        previous = readBytes(output);
    }
    // Also checks the input, which matters when the mix is written onto the input itself.
    void expectUntouched() const {
        EXPECT_TRUE(readBytes(input) == inputBytes) << "the input changed";
        reliability::expectUntouched(output, previous, dir.dir(), names);
    }
};

// Runs one clean mix under the same cap and returns how many writes it made, so the failing loop
// can try each write in turn.
uint64_t countWrites(const std::string &input, const std::string &output) {
    FaultsCleared cleared;
    faults::capBuffers(kBufferCap);
    EXPECT_GT(mix(input, output).size, 0u);
    return faults::writeCalls();
}

TEST(MixerFaults, EveryFailedWriteIsReportedAndKeepsTheInputAndThePreviousOutput) {
    Setting s;
    const uint64_t writes = countWrites(s.input, s.dir.path("clean.tav"));
    // Removed so that the folder again holds only the names in Setting.
    std::filesystem::remove(s.dir.path("clean.tav"));
    EXPECT_GT(writes, 10u) << "every frame record meets the disk";
    for (const bool ontoItself : {false, true}) {
        const std::string &output = ontoItself ? s.input : s.output;
        for (uint64_t call = 0; call < writes; call++) {
            SCOPED_TRACE(std::string(ontoItself ? "onto itself" : "new output") + ": write " +
                         std::to_string(call));
            FaultsCleared cleared;
            faults::capBuffers(kBufferCap);
            // The two extra arguments change with the call number so that the calls cover all four
            // combinations: call 0 gives 0 and true, 1 gives 1 and false, 2 gives 0 and false, and
            // 3 gives 1 and true.
            faults::failWriteCall(call, call % 2, call % 3 == 0);
            const MixOutcome outcome = mix(s.input, output);
            EXPECT_EQ(outcome.size, 0u);
            EXPECT_EQ(outcome.errors, std::vector<std::string>{tavi::mix::kWriteFailedText});
            s.expectUntouched();
            // HasFailure covers the whole test so far, so the loops stop at the first bad call
            // instead of repeating the same failure for every later write.
            if (::testing::Test::HasFailure()) return;
        }
    }
}

TEST(MixerFaults, AnInputThatCannotBeReadToTheEndIsReportedAndNothingIsWritten) {
    Setting s;
    const uint64_t size = s.inputBytes.size();
    // The limits run from no readable byte at all to one byte short of the end, so even a read
    // that fails on the very last byte must be caught.
    for (const uint64_t readable :
         {uint64_t{0}, uint64_t{20}, uint64_t{60}, size / 3, size / 2, size - 100, size - 1}) {
        SCOPED_TRACE("reads end after " + std::to_string(readable) + " of " + std::to_string(size) +
                     " bytes");
        FaultsCleared cleared;
        faults::failReadsAfter(readable);
        const MixOutcome outcome = mix(s.input, s.output);
        EXPECT_EQ(outcome.size, 0u);
        EXPECT_EQ(outcome.errors.size(), 1u);
        s.expectUntouched();
    }
}

TEST(MixerFaults, AFailedCommitIsReportedAndKeepsThePreviousOutput) {
    Setting s;
    FaultsCleared cleared;
    // A failed commit gives the same text as a failed write.
    faults::failOperation(Operation::Commit);
    const MixOutcome outcome = mix(s.input, s.output);
    EXPECT_EQ(outcome.size, 0u);
    EXPECT_EQ(outcome.errors, std::vector<std::string>{tavi::mix::kWriteFailedText});
    s.expectUntouched();
}

TEST(MixerFaults, AFailedRenameKeepsThePreviousOutputAndTheNewFileUnderItsTemporaryName) {
    Setting s;
    for (const bool ontoItself : {false, true}) {
        SCOPED_TRACE(ontoItself ? "onto itself" : "new output");
        const std::string &output = ontoItself ? s.input : s.output;
        FaultsCleared cleared;
        faults::failOperation(Operation::Rename);
        const MixOutcome outcome = mix(s.input, output);
        // The file was written in full before the rename, so the size is reported along with the
        // error.
        EXPECT_GT(outcome.size, 0u);
        EXPECT_EQ(outcome.errors, std::vector<std::string>{tavi::kCannotRenameText});
        EXPECT_TRUE(readBytes(s.input) == s.inputBytes);
        EXPECT_TRUE(readBytes(s.output) == s.previous);
        EXPECT_EQ(std::filesystem::file_size(output + ".tmp"), outcome.size);
        // Removed so that the second case starts from the same folder as the first.
        std::filesystem::remove(output + ".tmp");
    }
}

TEST(MixerFaults, AnInputThatCannotBeOpenedOrATemporaryFileThatCannotBeCreatedTouchesNothing) {
    Setting s;
    // Each case pairs the operation that fails with the one error text it must give.
    const struct {
        Operation operation;
        const char *text;
    } cases[] = {{Operation::Open, tavi::mix::kOpenInputFailedText},
                 {Operation::Create, tavi::mix::kCreateFailedText}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        FaultsCleared cleared;
        faults::failOperation(c.operation);
        const MixOutcome outcome = mix(s.input, s.output);
        EXPECT_EQ(outcome.size, 0u);
        EXPECT_EQ(outcome.errors, std::vector<std::string>{c.text});
        s.expectUntouched();
    }
}

}  // namespace
}  // namespace reliability
