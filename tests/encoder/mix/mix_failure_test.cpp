// What TaviMix does when it cannot finish: refused arguments and damaged
// inputs, a cancel, a full disk, names it cannot use. The input is never
// touched, and nothing but a finished file ever takes the output's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "clip_writer.h"
#include "decoded_file.h"
#include "mix_fixture.h"
#include "qelfile_testing.h"

namespace mix_test {
namespace {

using qel::test::readBytes;
using qel::test::ScratchDir;
using qel::test::writeBytes;

// Damage messages go on to give details, so the cases match this text as a prefix.
constexpr char kDamaged[] = "Input Tavi file is damaged: ";

// Writes a 16 x 16 clip with one audio track and returns the path, so a call can supply both the
// file and its name.
std::string makeInput(const std::string &path, uint32_t frames = 4, uint32_t framesGiven = 0) {
    decoder_test::ClipSpec clip;
    clip.width = 16;
    clip.height = 16;
    clip.frames = frames;
    clip.framesGiven = framesGiven;
    clip.rate = 400;
    clip.tracks.push_back({11025, 1, 4, {}});
    decoder_test::writeClip(clip, path);
    return path;
}

// Stores a little-endian 32-bit word, the reverse of word() in the mix fixture.
void putWord(std::vector<uint8_t> &bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; i++) bytes[at + i] = uint8_t(value >> (8 * i));
}

// Keeps the first `size` bytes (erase: a resize here draws a false overflow
// warning at -O1).
void cut(std::vector<uint8_t> &bytes, size_t size) {
    bytes.erase(bytes.begin() + long(size), bytes.end());
}

// Index entry f of a one-track file, and where it lies.
size_t indexAt(uint32_t f) {
    // Each index entry takes 4 bytes, so entry 2 lies 8 bytes past entry 0.
    return 44 + 12 + 4 * size_t(f);
}

TEST(MixFailure, DamagedInputsAreRefusedWithTheirReasonAndNothingIsWritten) {
    using Mutation = std::function<void(std::vector<uint8_t> &)>;
    const struct {
        const char *name;
        Mutation mutate;
        // For example kDamaged ends in ": " and is matched as a prefix, while "Input file isn't a
        // Tavi file." must match in full.
        std::string text;  // the whole text, or its start when it ends in ": "
    } cases[] = {
        {"wrong magic", [](auto &b) { b[2] = 'X'; }, "Input file isn't a Tavi file."},
        {"unknown version", [](auto &b) { b[3] = 'j'; }, "Input file isn't a Tavi file."},
        {"shorter than a header", [](auto &b) { cut(b, 30); }, "Input file isn't a Tavi file."},
        {"cut inside the frames", [](auto &b) { cut(b, b.size() - 40); }, kDamaged},
        {"cut inside the index", [](auto &b) { cut(b, indexAt(2)); }, kDamaged},
        {"tables past the end", [](auto &b) { putWord(b, 40, 0x10000000); }, kDamaged},
        {"more frames than declared", [](auto &b) { putWord(b, 8, 5); }, kDamaged},
        {"index out of order", [](auto &b) { putWord(b, indexAt(2), word(b, indexAt(1)) - 8); },
         kDamaged},
        {"index before the frames", [](auto &b) { putWord(b, indexAt(0), 8); }, kDamaged},
        {"record above the largest frame", [](auto &b) { putWord(b, 12, 16); }, kDamaged},
        {"packet past its record",
         [](auto &b) { putWord(b, word(b, indexAt(1)) & ~1u, 0x7FFFFFF0); },
         std::string(kDamaged) + "frame 1: its audio packets run past the end of its record."},
        {"record too short for a packet",
         [](auto &b) {
             // Frame 1's record now starts 2 bytes after frame 0's, which leaves no room for the
             // 4-byte size field of frame 0's packet; the expected error therefore names frame 0.
             putWord(b, indexAt(1), word(b, indexAt(0)) + 2);
             putWord(b, 12, 1 << 16);  // frame 1 grows by what frame 0 loses
         },
         std::string(kDamaged) + "frame 0: its audio packets run past the end of its record."},
    };
    ScratchDir dir;
    // The good file is read once, and each case damages its own copy of those bytes.
    const std::vector<uint8_t> good = readBytes(makeInput(dir.path("good.tav")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        c.mutate(bytes);
        // Each case reuses the same names; the checks below require that no output was left
        // behind.
        const std::string input = dir.path("bad.tav"), output = dir.path("out.tav");
        writeBytes(input, std::string(bytes.begin(), bytes.end()));
        ChordSource source;
        std::vector<TaviAudioParams> records = {source.params(1)};
        const MixRun run = mix(input, output, records);
        // A failed mix reports size 0 and exactly one error text.
        EXPECT_EQ(run.size, 0u);
        ASSERT_EQ(run.errors.size(), 1u);
        if (c.text.ends_with(": "))
            EXPECT_TRUE(run.errors[0].starts_with(c.text)) << run.errors[0];
        else
            EXPECT_EQ(run.errors[0], c.text);
        // The damaged input on disk must still hold exactly the bytes written, so TaviMix has not
        // changed it.
        EXPECT_EQ(readBytes(input), bytes);
        EXPECT_FALSE(std::filesystem::exists(output));
        // Neither the output nor its temporary file may exist after a refusal.
        EXPECT_FALSE(std::filesystem::exists(output + ".tmp"));
    }
}

TEST(MixFailure, ArgumentsThatCannotBeMixedAreRefusedBeforeAnyFileIsTouched) {
    ScratchDir dir;
    const std::string input = makeInput(dir.path("in.tav")), output = dir.path("out.tav");
    const std::vector<uint8_t> before = readBytes(input);
    ChordSource source;
    const struct {
        const char *name;
        std::string input;
        std::function<void(TaviAudioParams &)> change;
        std::string text;
    } cases[] = {
        {"no input", dir.path("missing.tav"), [](auto &) {}, "Couldn't open input Tavi file."},
        {"a rate the table cannot hold", input, [](auto &r) { r.sampleRate = 65536; },
         "Audio track 1: the sample rate of 65536 Hz is out of range; Tavi files hold 1 to "
         "65535 Hz."},
        {"no rate", input, [](auto &r) { r.sampleRate = 0; },
         "Audio track 1: the sample rate of 0 Hz is out of range; Tavi files hold 1 to 65535 Hz."},
        {"three channels", input, [](auto &r) { r.channels = 3; },
         "Audio track 1: 3 channels; Tavi files hold 1 or 2."},
        {"no source", input, [](auto &r) { r.readAudio = nullptr; },
         "Audio track 1 has no audio source."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh record, because change modifies it in place.
        std::vector<TaviAudioParams> records = {source.params(1)};
        c.change(records[0]);
        const MixRun run = mix(c.input, output, records);
        EXPECT_EQ(run.size, 0u);
        // Each refusal gives exactly one text and leaves no temporary file.
        EXPECT_EQ(run.errors, std::vector<std::string>{c.text});
        EXPECT_FALSE(std::filesystem::exists(output + ".tmp"));
    }
    // These checks follow the loop, so they cover every case: the input's bytes are unchanged and
    // no output was created.
    EXPECT_EQ(readBytes(input), before);
    EXPECT_FALSE(std::filesystem::exists(output));

    // No records: nothing to do and nothing to say.
    std::vector<TaviAudioParams> none;
    // An empty record list gives size 0, no errors and no status calls.
    const MixRun run = mix(input, output, none);
    EXPECT_EQ(run.size, 0u);
    EXPECT_TRUE(run.errors.empty());
    EXPECT_TRUE(run.statuses.empty());
}

TEST(MixFailure, ACancelFinishesTheFrameThenDeletesTheTemporaryFile) {
    ScratchDir dir;
    const std::string input = makeInput(dir.path("in.tav"), 6), output = dir.path("out.tav");
    // An existing output must survive the cancel.
    writeBytes(output, "old");
    ChordSource source;
    std::vector<TaviAudioParams> records = {source.params(1)};
    // The last argument makes recordCallback return 1 when the status for frame 2 arrives.
    const MixRun run = mix(input, output, records, 0, 0, 0, 2);
    // A cancelled mix still returns a nonzero size and reports no error.
    EXPECT_GT(run.size, 0u);
    EXPECT_TRUE(run.errors.empty());
    EXPECT_EQ(run.statuses.size(), 3u);  // frames 0, 1 and the cancelled 2
    EXPECT_FALSE(std::filesystem::exists(output + ".tmp"));
    // The old output's three bytes are unchanged, so the cancelled result never replaced it.
    EXPECT_EQ(readBytes(output), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

TEST(MixFailure, AFullDiskWhileMixingAFileOntoItselfKeepsTheInput) {
    ScratchDir dir;
    const std::string path = makeInput(dir.path("clip.tav"), 6);
    const std::vector<uint8_t> before = readBytes(path);
    // Allows 0, 100 and 3000 bytes of writes before failing, so the write fails at several points
    // in the mix.
    for (uint64_t room : {0u, 100u, 3000u}) {
        SCOPED_TRACE(room);
        ChordSource source;
        std::vector<TaviAudioParams> records = {source.params(1)};
        qel::file::testing::failWritesAfter(room);
        const MixRun run = mix(path, path, records);
        // Faults are cleared right after the call, so the reads below and the next round are not
        // affected.
        qel::file::testing::clearWriteFaults();
        EXPECT_EQ(run.size, 0u);
        EXPECT_EQ(run.errors, std::vector<std::string>{
                                  "Couldn't write the new Tavi file (is the drive full?); the "
                                  "input is unchanged."});
        // Input and output are the same file, yet after the failed write its bytes match the copy
        // taken before the mix.
        EXPECT_EQ(readBytes(path), before);
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    }
}

TEST(MixFailure, AnInputNamedLikeTheOutputsTemporaryFileIsNotOverwritten) {
    ScratchDir dir;
    const std::string output = dir.path("clip.tav");
    // The input is put where the output's temporary file would go, so writing that file would
    // destroy the input.
    const std::string input = makeInput(output + ".tmp");
    const std::vector<uint8_t> before = readBytes(input);
    ChordSource source;
    std::vector<TaviAudioParams> records = {source.params(1)};
    const MixRun run = mix(input, output, records);
    EXPECT_EQ(run.size, 0u);
    EXPECT_EQ(run.errors, std::vector<std::string>{
                              "The temporary file of this output name is the input Tavi file: "
                              "choose another output name."});
    EXPECT_EQ(readBytes(input), before);
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST(MixFailure, AnOutputThatCannotBeReplacedLeavesTheFileUnderItsTemporaryName) {
    ScratchDir dir;
    const std::string input = makeInput(dir.path("in.tav")), output = dir.path("out.tav");
    // A directory at the output name keeps the finished file from replacing it.
    std::filesystem::create_directory(output);
    ChordSource source;
    std::vector<TaviAudioParams> records = {source.params(1)};
    const MixRun run = mix(input, output, records);
    EXPECT_EQ(run.errors,
              std::vector<std::string>{"Tavi couldn't overwrite, '" + output +
                                       "', so the new Tavi file is called: '" + output + ".tmp'."});
    // The reported size is that of the file left under the temporary name, and that file decodes
    // without error.
    EXPECT_EQ(run.size, std::filesystem::file_size(output + ".tmp"));
    EXPECT_EQ(decoder_test::decodeFile(output + ".tmp").error, "");
    // The directory that blocked the replacement is left in place.
    EXPECT_TRUE(std::filesystem::is_directory(output));
}

TEST(MixFailure, ALongOutputNameIsRefused) {
    ScratchDir dir;
    const std::string input = makeInput(dir.path("in.tav"));
    const std::string output = dir.pathOfLength(QEL_PATH_MAX - 4);  // ".tmp" would not fit
    ChordSource source;
    std::vector<TaviAudioParams> records = {source.params(1)};
    const MixRun run = mix(input, output, records);
    // The name is refused, with size 0 and the length limit given in the text.
    EXPECT_EQ(run.size, 0u);
    EXPECT_EQ(run.errors, std::vector<std::string>{
                              "The output file name is too long: at most 4091 characters fit."});
}

}  // namespace
}  // namespace mix_test
