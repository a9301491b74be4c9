// The file a session writes: its header, what close does with it, and the
// failures on the way.
#include <gtest/gtest.h>

#include "qelfile_testing.h"
#include "session_test_util.h"

namespace tavi::test {
namespace {

using qel::test::readBytes;
using qel::test::ScratchDir;
using qel::test::writeBytes;

// Each 32-bit word becomes four bytes, lowest first (shift by 0, 8, 16, then 24 bits). For
// example, 76 becomes 4C 00 00 00. A header can then be written as the words the format defines.
std::vector<uint8_t> littleEndian(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> bytes;
    for (uint32_t w : words)
        for (int i = 0; i < 4; i++) bytes.push_back(static_cast<uint8_t>(w >> 8 * i));
    return bytes;
}

// The session is closed straight after opening, with no frames. The file is therefore exactly the
// header, the two tracks' blocks and an index of zeros.
TEST(SessionFile, HeaderWithTwoAudioTracksHasTheseBytes) {
    ScratchDir dir;
    CallbackLog log;
    SessionArgs args;
    args.width = 320;
    args.height = 240;
    args.totalFrames = 3;
    args.flags = 1204;
    args.rateNum = 30000;
    args.rateDen = 1001;
    // Each track puts its identifier in block C. Its rate, bits and channels are packed into one
    // word of block B, in track order.
    args.tracks = {track(7, 44100, 16, 2), track(0x1234, 22050, 8, 1)};
    TaviMakeSession *s = openSession(dir.path("two.tav"), args);
    ASSERT_NE(s, nullptr);
    // The file holds 21 words: 2 lead words, 3 frame counts, 2 sizes, 2 rate words, flags, track
    // count, 2 words each for blocks A, B and C, and 4 index entries. That is 21 × 4 = 84 bytes,
    // which close returns; 84 − 8 = 76 is the second word.
    EXPECT_EQ(TaviMakeClose(s, 0), 84u);
    EXPECT_EQ(readBytes(dir.path("two.tav")),
              littleEndian({
                  0x69564154,                    // "TAVi"
                  76,                            // file size - 8
                  0,          0,                 // frames present, largest frame
                  3,                             // frames declared
                  160,        120,               // stored size (mode 4 halves both)
                  30000,      1001,              // frame rate
                  0x40120000,                    // mode 4, grayscale, alpha
                  2,                             // tracks
                  0,          0,                 // A: largest decoded packet
                  0xE000AC44, 0x80005622,        // B: 44100 16-bit stereo, 22050 8-bit mono
                  7,          0x1234,            // C: identifiers
                  0,          0,          0, 0,  // index: 3 + 1 entries
              }));
    // A clean close must not reach the callback with an error.
    EXPECT_TRUE(log.errors().empty());
}

// Five frames are declared but only three are appended. The header keeps both counts, and the
// index slots past the last frame stay zero.
TEST(SessionFile, FileClosedWithFewerFramesThanDeclaredCountsOnlyThoseWritten) {
    ScratchDir dir;
    CallbackLog log;
    SessionArgs args;
    args.totalFrames = 5;
    const std::string out = dir.path("short.tav");
    TaviMakeSession *s = openSession(out, args);
    ASSERT_NE(s, nullptr);
    appendFrame(*s, 8, true);
    appendFrame(*s, 16, false);
    appendFrame(*s, 12, true);
    const uint32_t size = TaviMakeClose(s, 0);
    const container::Layout layout = checkFile(out);
    // The index has totalFrames + 1 = 6 entries of 4 bytes. The first record therefore starts at
    // byte 68.
    const uint32_t d = 44 + 4 * 6;  // no tracks: the index starts at 44
    // The three records take 8 + 16 + 12 = 36 bytes, so the file ends at 104.
    EXPECT_EQ(size, d + 36);
    EXPECT_EQ(layout.fileSize, size);
    EXPECT_EQ(layout.header.sizeMinus8, size - 8);
    EXPECT_EQ(layout.header.framesPresent, 3u);
    EXPECT_EQ(layout.header.framesDeclared, 5u);
    // The largest record is the second, at 16 bytes, even though it is not a key frame.
    EXPECT_EQ(layout.header.largestFrame, 16u);
    // Key frames set bit 0 of their start offset. Here that gives 69 and 93, while the non-key
    // frame's start is plain 76. Entry f + 1 holds the end of frame f, which is 104 for the last
    // one. The remaining two entries are never filled.
    EXPECT_EQ(layout.index, (std::vector<uint32_t>{d | 1, d + 8, (d + 24) | 1, d + 36, 0, 0}));
    // Close moves the finished file off its temporary name, so nothing is left under ".tmp".
    EXPECT_FALSE(std::filesystem::exists(out + ".tmp"));
}

// A cancel answer from the status callback must not throw away what was already appended.
TEST(SessionFile, CloseAfterCancelKeepsTheFramesWrittenBefore) {
    ScratchDir dir;
    CallbackLog log;
    // Every status report now answers 1, which the session stores as its cancel flag.
    log.cancelAnswer = 1;
    const std::string out = dir.path("cancel.tav");
    TaviMakeSession *s = openSession(out);
    ASSERT_NE(s, nullptr);
    appendFrame(*s, 20, true);
    reportStatus(*s, "Compressing", 1);
    EXPECT_EQ(s->cancelFlag, 1u);
    // The frame number passed with the status is kept alongside the flag.
    EXPECT_EQ(s->statusFrame, 1);
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].kind, kCallbackStatus);
    EXPECT_EQ(log.messages[0].record, s);
    EXPECT_EQ(log.messages[0].text, "Compressing");
    TaviMakeClose(s, 0);
    EXPECT_EQ(checkFile(out).header.framesPresent, 1u);
}

// The same session is run with both values of close's discard argument. Each run starts over an
// existing output file.
TEST(SessionFile, CloseReplacesAnExistingOutputOrDiscardsTheNewFile) {
    for (uint32_t discard : {0u, 1u}) {
        SCOPED_TRACE(discard);
        ScratchDir dir;
        CallbackLog log;
        const std::string out = dir.path("out.tav");
        const std::string previous = "previous output";
        writeBytes(out, previous);
        TaviMakeSession *s = openSession(out);
        ASSERT_NE(s, nullptr);
        appendFrame(*s, 40, true);
        const uint32_t size = TaviMakeClose(s, discard);
        // The default 10 frames give 11 index entries, and one 40-byte record follows. That is 44
        // + 44 + 40 = 128. Close reports this size even when it discards the file.
        EXPECT_EQ(size, 44u + 4 * 11 + 40);
        EXPECT_FALSE(std::filesystem::exists(out + ".tmp"));
        // With discard set, the earlier output must be left byte for byte.
        if (discard) {
            EXPECT_EQ(readBytes(out), std::vector<uint8_t>(previous.begin(), previous.end()));
        } else {
            EXPECT_EQ(checkFile(out).header.framesPresent, 1u);
        }
        EXPECT_TRUE(log.errors().empty());
    }
}

// The exact text the error callback receives when the temporary file cannot be created.
const char kCreateFailed[] =
    "Couldn't create temporary file.\n\nSome possible reasons for this error include:\n"
    "  1) compressing to a read-only drive (like a CD-ROM),\n"
    "  2) compressing to a drive that is full (out of disk space), or\n"
    "  3) compressing multiple files to the same Tavi output filename.";

// In each case the temporary file cannot be created. TaviMake then returns null after one error
// report and leaves no output behind.
TEST(SessionFile, TemporaryFileThatCannotBeCreatedGivesNoSession) {
    struct Case {
        const char *what;
        std::string output;
        // Sets up the scratch folder before the session is opened. In the second case it puts a
        // folder where the temporary file would go.
        void (*prepare)(const ScratchDir &);
    } cases[] = {
        {"missing folder", "no/such/folder/out.tav", [](const ScratchDir &) {}},
        {"temporary name is a folder", "out.tav",
         [](const ScratchDir &d) { std::filesystem::create_directory(d.path("out.tav.tmp")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        CallbackLog log;
        c.prepare(dir);
        EXPECT_EQ(openSession(dir.path(c.output)), nullptr);
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0].kind, kCallbackError);
        // The report carries a non-null record, even though the caller gets null back.
        EXPECT_NE(log.messages[0].record, nullptr);
        EXPECT_EQ(log.messages[0].text, kCreateFailed);
        EXPECT_FALSE(std::filesystem::exists(dir.path("out.tav")));
    }
}

// A second session on the same output name is refused with the creation error while the first is
// still unclosed. The first session's file is unharmed by the attempt.
TEST(SessionFile, TheSameOutputCannotBeWrittenTwiceAtOnce) {
    ScratchDir dir;
    CallbackLog log;
    TaviMakeSession *first = openSession(dir.path("same.tav"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(openSession(dir.path("same.tav")), nullptr);
    EXPECT_EQ(log.errors(), std::vector<std::string>{kCreateFailed});
    TaviMakeClose(first, 0);
    // Checks that every record holds the bytes appendFrame wrote, so the failed second open did
    // not touch the first file.
    checkFile(dir.path("same.tav"));
}

// A non-empty folder sits at the output name, so the finished file cannot take that name. It stays
// complete under the temporary name, and the error text names both paths.
TEST(SessionFile, OutputThatCannotBeReplacedLeavesTheFileUnderTheTemporaryName) {
    ScratchDir dir;
    CallbackLog log;
    const std::string out = dir.path("taken.tav");
    std::filesystem::create_directory(out);
    writeBytes(out + "/inside", "x");
    TaviMakeSession *s = openSession(out);
    ASSERT_NE(s, nullptr);
    appendFrame(*s, 12, true);
    const uint32_t size = TaviMakeClose(s, 0);
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].kind, kCallbackError);
    EXPECT_EQ(log.messages[0].text, "Tavi couldn't overwrite, '" + out +
                                        "', so the new Tavi file is called: '" + out + ".tmp'.");
    EXPECT_EQ(checkFile(out + ".tmp").header.framesPresent, 1u);
    // The size close returns is the size of the file left under the temporary name.
    EXPECT_EQ(std::filesystem::file_size(out + ".tmp"), size);
    EXPECT_TRUE(std::filesystem::is_directory(out));
}

// A write failure during close must report size 0, remove the temporary file and keep the old
// output.
TEST(SessionFile, FailedWriteDiscardsTheFileAndKeepsTheOldOutput) {
    ScratchDir dir;
    CallbackLog log;
    const std::string out = dir.path("out.tav");
    writeBytes(out, "old");
    TaviMakeSession *s = openSession(out);
    ASSERT_NE(s, nullptr);
    appendFrame(*s, 64, true);
    // This arms a fault in the file layer's test hooks, so writes fail past the given point.
    qel::file::testing::failWritesAfter(50);  // the disk fills up
    const uint32_t size = TaviMakeClose(s, 0);
    // The fault is cleared right after close so that it cannot leak into later tests on this
    // thread.
    qel::file::testing::clearWriteFaults();
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(readBytes(out), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_FALSE(std::filesystem::exists(out + ".tmp"));
}

}  // namespace
}  // namespace tavi::test
