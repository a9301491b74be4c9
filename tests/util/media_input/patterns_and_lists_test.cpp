// Sequence patterns and list files: what a pattern names, what each list
// line says, and the entries a list delivers pass after pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/input/list_file.h"
#include "media/input/sequence_pattern.h"
#include "support/scratch_dir.h"

namespace {

using namespace qel::media::input;

// The pieces a pattern is expected to split into, plus a number and the member name it should
// produce.
struct PatternCase {
    const char *text;
    const char *prefix;
    uint32_t digits;
    const char *suffix;
    bool hasRange;
    uint32_t first, last;
    uint32_t number;  // a member to name
    const char *member;
};

TEST(SequencePatterns, SplitIntoPiecesAndNameTheirMembers) {
    const PatternCase cases[] = {
        {"img????.png*1-20", "img", 4, ".png", true, 1, 20, 20, "img0020.png"},
        {"f?.tga*9-12", "f", 1, ".tga", true, 9, 12, 12, "f12.tga"},  // the width is a minimum
        {"take2/shot??.bmp*5", "take2/shot", 2, ".bmp", true, 5, 5, 5, "take2/shot05.bmp"},
        {"a??b??.png*0-3", "a", 2, "b??.png", true, 0, 3, 3, "a03b??.png"},
        {"clip???.tga", "clip", 3, ".tga", false, 0, 0, 7, "clip007.tga"},
        {"x?*4294967295", "x", 1, "", true, 4294967295u, 4294967295u, 4294967295u, "x4294967295"},
    };
    for (const PatternCase &c : cases) {
        SCOPED_TRACE(c.text);
        SequencePattern p;
        std::string error;
        ASSERT_TRUE(parseSequencePattern(c.text, p, error)) << error;
        EXPECT_EQ(p.prefix, c.prefix);
        EXPECT_EQ(p.digits, c.digits);
        EXPECT_EQ(p.suffix, c.suffix);
        EXPECT_EQ(p.hasRange, c.hasRange);
        if (c.hasRange) {
            EXPECT_EQ(p.first, c.first);
            EXPECT_EQ(p.last, c.last);
        }
        EXPECT_EQ(p.member(c.number), c.member);
    }
    SequencePattern backwards;
    std::string error;
    ASSERT_TRUE(parseSequencePattern("a?*5-2", backwards, error));
    // A first above the last is accepted and counts no members.
    EXPECT_EQ(backwards.count(), 0u);
}

TEST(SequencePatterns, MalformedRangesAreRefused) {
    for (const char *text :
         {"a?*", "a?*x", "a?*1-", "a?*1-2x", "a?*-3", "a?*1+2", "a?*99999999999", "plain.png"}) {
        SCOPED_TRACE(text);
        SequencePattern p;
        std::string error;
        EXPECT_FALSE(parseSequencePattern(text, p, error));
        EXPECT_NE(error.find(text), std::string::npos);
    }
}

struct LineCase {
    const char *line;
    ListLine::Kind kind;
    const char *text;
    int32_t start, end, loops;
};

TEST(ListLines, SwitchesComeFromTheEndOfTheLine) {
    using K = ListLine::Kind;
    // /S, /E and /L are read from the end of the line, in either case, even when joined as /S5/E9.
    // Path parts that look like switches stay in the name. Quotes are stripped. A word such as
    // /S2x ends the switches. Lines starting with # and empty lines are Skip, although switches
    // are still read from them.
    const LineCase cases[] = {
        {"intro.tav /S10", K::Entry, "intro.tav", 10, 0, 0},
        {"clip.avi /s5 /l2", K::Entry, "clip.avi", 5, 0, 2},
        {"  clip.avi /S5 /E9 /L2  ", K::Entry, "clip.avi", 5, 9, 2},
        {"clip.avi /S5/E9", K::Entry, "clip.avi", 5, 9, 0},
        {"/home/s1/e2/clip.y4m /E3", K::Entry, "/home/s1/e2/clip.y4m", 0, 3, 0},
        {"/l3/clip.y4m", K::Entry, "/l3/clip.y4m", 0, 0, 0},
        {"\"my clip.y4m\" /L3", K::Entry, "my clip.y4m", 0, 0, 3},
        {"clip.avi /S-2", K::Entry, "clip.avi", -2, 0, 0},
        {"clip.avi /S2x", K::Entry, "clip.avi /S2x", 0, 0, 0},  // not a switch word
        {"a??.png /S2 /E4", K::Pattern, "a??.png", 2, 4, 0},
        {"a??.png*1-3 /L2", K::Pattern, "a??.png*1-3", 0, 0, 2},
        {"# intro.tav /L3", K::Skip, "# intro.tav", 0, 0, 3},
        {"   ", K::Skip, "", 0, 0, 0},
        {"/S4", K::Skip, "", 4, 0, 0},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.line);
        const ListLine line = parseListLine(c.line);
        EXPECT_EQ(line.kind, c.kind);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.start, c.start);
        EXPECT_EQ(line.end, c.end);
        EXPECT_EQ(line.loops, c.loops);
    }
}

std::vector<std::string> onePass(ListFileReader &reader) {
    std::vector<std::string> got;
    ListEntry entry;
    // next returns 1 for an entry and 0 at the end of a pass. A negative result fails the EXPECT
    // and ends the loop.
    for (int r; (r = reader.next(entry)) != 0;) {
        EXPECT_EQ(r, 1) << reader.error();
        if (r < 0) break;
        got.push_back(entry.name + " " + std::to_string(entry.start) + " " +
                      std::to_string(entry.end) + " @" + std::to_string(entry.line));
    }
    return got;
}

TEST(ListFiles, DeliverEntriesPatternMembersAndLoopsThenStartAgain) {
    qel::test::ScratchDir dir;
    // The file mixes CRLF and LF line ends, includes a comment carrying a switch and a blank line,
    // and its last line has no line end.
    qel::test::writeBytes(dir.path("a.lst"),
                          "intro.y4m /S2 /E5 /L2\r\n"
                          "# a comment /L9\r\n"
                          "\r\n"
                          "f??.png*8-10 /L3\n"
                          "g?.tga /S9 /E11\n"
                          "h?.tga /S4\n"
                          "last.png");  // no line end
    ListFileReader reader;
    std::string error;
    ASSERT_TRUE(reader.open(dir.path("a.lst"), error)) << error;
    // Line numbers count blank and comment lines. On a pattern line, /S and /E become the member
    // range, and each member gets start and end 0.
    const std::vector<std::string> expected = {
        "intro.y4m 2 5 @1", "intro.y4m 2 5 @1",                    // looped twice
        "f08.png 0 0 @4",   "f09.png 0 0 @4",   "f10.png 0 0 @4",  // a pattern is not looped
        "g9.tga 0 0 @5",    "g10.tga 0 0 @5",   "g11.tga 0 0 @5",  // range from /S and /E
        "h4.tga 0 0 @6",                                           // without /E: /S alone
        "last.png 0 0 @7",
    };
    EXPECT_EQ(onePass(reader), expected);
    // Once a pass returns 0, the next call starts from the first line again.
    EXPECT_EQ(onePass(reader), expected);  // the reader went back to its first line
}

TEST(ListFiles, FaultsNameTheListAndTheLine) {
    qel::test::ScratchDir dir;
    qel::test::writeBytes(dir.path("long.lst"),
                          "ok.png\n" + std::string(kMaxListLine + 1, 'x') + "\n");
    // Exactly kMaxListLine characters followed by CRLF: the CR does not count against the limit.
    qel::test::writeBytes(dir.path("edge.lst"), std::string(kMaxListLine, 'y') + "\r\n");
    qel::test::writeBytes(dir.path("range.lst"), "ok.png\nf?.png*3-x\n");
    ListFileReader reader;
    std::string error;
    ListEntry entry;
    ASSERT_TRUE(reader.open(dir.path("edge.lst"), error));
    EXPECT_EQ(reader.next(entry), 1);  // a line of the largest length is whole
    EXPECT_EQ(entry.name.size(), kMaxListLine);
    for (const char *name : {"long.lst", "range.lst"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(reader.open(dir.path(name), error));
        EXPECT_EQ(reader.next(entry), 1);
        EXPECT_EQ(reader.next(entry), -1);
        EXPECT_NE(reader.error().find(std::string(name) + "', line 2"), std::string::npos)
            << reader.error();
    }
    // A list that cannot be opened is reported by its name.
    EXPECT_FALSE(reader.open(dir.path("missing.lst"), error));
    EXPECT_NE(error.find("missing.lst"), std::string::npos);
}

}  // namespace
