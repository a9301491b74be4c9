// Text lines: a line ends at a line feed or at the end of the file.
#include <gtest/gtest.h>

#include "file_test_util.h"
#include "support/scratch_dir.h"

namespace qel::test {
namespace {

// Opens the file with a 1024-byte buffer and makes count calls of QELFileGetLine into one reused
// buffer, copying each result into a string. The buffer is one byte longer than the capacity
// passed and is prefilled with 'X'. The last entry records whether the file is at its end after
// those calls.
std::vector<std::string> readLines(const std::string &path, uint32_t capacity, int count) {
    File f = openFile(path, 1024);
    std::vector<std::string> lines;
    std::vector<char> line(capacity + 1, 'X');
    for (int i = 0; i < count; i++) lines.push_back(QELFileGetLine(f.get(), line.data(), capacity));
    lines.push_back(QELFileAtEnd(f.get()) ? "<end>" : "<more>");
    return lines;
}

// In "abc\r\ndef" at capacity 256, the CR before the line feed is dropped, giving "abc", and "def"
// ends at the end of the file. At capacity 4, each piece holds three characters plus the
// terminator. At capacity 1, only the terminator fits, so each call gives "" and the file never
// reaches its end.
TEST(Lines, SplitAtLineFeedsAndInPiecesOfCapacityMinusOne) {
    struct Case {
        std::string text;
        uint32_t capacity;
        int calls;
        std::vector<std::string> expected;
    } cases[] = {
        {"abc\r\ndef", 256, 2, {"abc", "def", "<end>"}},
        {"abcdef\n", 4, 3, {"abc", "def", "", "<end>"}},
        {"a\rb\n\n\r\n", 256, 3, {"a\rb", "", "", "<end>"}},  // inner CR kept
        {"x\n\r\r\n", 256, 2, {"x", "", "<end>"}},            // a run of endings is removed
        {"abc", 1, 2, {"", "", "<more>"}},                    // room for the terminator only
        {"", 256, 1, {"", "<end>"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Each case gets a fresh folder so no file is left over from the case before.
        ScratchDir dir;
        writeBytes(dir.path("t"), c.text);
        EXPECT_EQ(readLines(dir.path("t"), c.capacity, c.calls), c.expected);
    }
}

TEST(Lines, CapacityZeroOrNoDestinationIsRefused) {
    ScratchDir dir;
    writeBytes(dir.path("t"), "abc\n");
    File f = openFile(dir.path("t"), 1024);
    char line[8] = "keep";
    // A refused call must leave the buffer as it was and must not consume input: the last call
    // still reads "abc".
    EXPECT_EQ(QELFileGetLine(f.get(), line, 0), nullptr);
    EXPECT_STREQ(line, "keep");
    EXPECT_EQ(QELFileGetLine(f.get(), nullptr, 8), nullptr);
    EXPECT_STREQ(QELFileGetLine(f.get(), line, 8), "abc");
}

}  // namespace
}  // namespace qel::test
