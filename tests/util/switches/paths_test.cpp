// Path helpers on this platform: '/' separates, '\' and ':' are accepted.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/messages.h"
#include "qelutil_switches.h"

namespace {

// Returns an empty string if getcwd fails.
std::string cwd() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

// A fresh folder that is also the current directory while the test runs.
class PathsTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = cwd();
        std::string pattern = std::string(QEL_BINARY_DIR) + "/test-paths-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, inside pattern's own buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        ASSERT_EQ(chdir(root_.c_str()), 0);
        // Read back through getcwd, so expected paths use the same spelling as paths the code
        // builds from the current directory.
        root_ = cwd();  // the folder as the system names it
    }
    void TearDown() override {
        ASSERT_EQ(chdir(previous_.c_str()), 0);
        // Moves back to the previous directory before removing the temporary folder.
        std::filesystem::remove_all(root_);
    }
    static void touch(const std::string &name) { std::ofstream(name) << "x"; }

    std::string root_, previous_;
};

TEST(HasExtension, LooksAtTheLastComponentOnly) {
    // Each offset is the position of the dot returned, or -1 for none; a dot in a directory part
    // does not count, with '\', '/' and ':' all ending a part, and a trailing dot counts (offset
    // 12 in "/home/u/clip.").
    const std::pair<const char *, long> cases[] = {
        {"C:\\dir.x\\name", -1}, {".tav", 0},    {"a.b.c", 3}, {"dir.x/name", -1},
        {"C:name", -1},          {"C:a.tav", 3}, {"", -1},     {"/home/u/clip.", 12},
    };
    for (const auto &[name, offset] : cases) {
        const char *dot = HasExtension(name);
        EXPECT_EQ(dot ? dot - name : -1, offset) << name;
    }
}

TEST(AddBackslash, AppendsTheSeparatorUnlessOneEndsThePath) {
    const std::pair<const char *, const char *> cases[] = {
        {" /tmp ", "/tmp/"}, {"C:", "C:"}, {"a\\", "a\\"}, {"a/", "a/"}, {"", ""}, {"  ", ""},
    };
    for (const auto &[input, expected] : cases) {
        char path[64];
        std::snprintf(path, sizeof path, "%s", input);
        AddBackslash(path);
        EXPECT_STREQ(path, expected) << input;
    }
    char tight[5] = "/tmp";
    // "/tmp/" plus its terminator needs 6 bytes but there are 5, so the call returns 0 and leaves
    // the path as it was.
    EXPECT_EQ(AddBackslashN(tight, sizeof tight), 0);
    EXPECT_STREQ(tight, "/tmp");
}

TEST_F(PathsTest, ExpandFileNameResolvesDotsWithoutTheFileSystem) {
    // Relative names are resolved against the current folder; ".." at the root stays at "/",
    // doubled slashes collapse, and a trailing slash is kept.
    const std::pair<std::string, std::string> cases[] = {
        {"a/./b/../c.tav", root_ + "/a/c.tav"},
        {"/x//y/", "/x/y/"},
        {"/..", "/"},
        {"sub/", root_ + "/sub/"},
        {"", ""},
    };
    for (const auto &[input, expected] : cases) {
        std::string name(input);
        // Gives room for the longer full path to be written in place.
        name.resize(4096);
        ExpandFileName(name.data());
        EXPECT_STREQ(name.c_str(), expected.c_str()) << input;
    }
}

TEST_F(PathsTest, UnboundedPathFunctionsNeverGrowPastTheirRoom) {
    // A relative name of 300 bytes whose full path is longer: the unbounded
    // form has only the name's own bytes to write into and leaves it alone.
    std::string name(300, 'n');
    // The full path needs more than these 301 bytes, so the unbounded call leaves the name
    // unchanged.
    std::string buffer = name;  // exactly 301 bytes with the terminator
    ExpandFileName(buffer.data());
    EXPECT_EQ(buffer, name);
    std::string roomy = name;
    roomy.resize(4096);
    // With 4096 bytes of room the bounded form succeeds and returns 1.
    EXPECT_EQ(ExpandFileNameN(roomy.data(), 4096), 1);
    EXPECT_EQ(std::string(roomy.c_str()), root_ + "/" + name);

    char temp[QEL_SHORT_PATH];
    GetTempName(temp, std::string(250, 'd').c_str(), "TV", 0);
    EXPECT_STREQ(temp, "");  // 250 + 12 bytes don't fit: nothing written past the buffer
}

TEST_F(PathsTest, IsDirectoryNormalisesAndRestoresTheCurrentDirectory) {
    ASSERT_EQ(mkdir("sub", 0755), 0);
    touch("file.tav");
    // Surrounding spaces and the trailing slash are dropped, and the name is made absolute.
    char path[4096] = " sub/ ";
    EXPECT_EQ(IsDirectory(path, 0), 1);
    EXPECT_EQ(std::string(path), root_ + "/sub");
    // With a second argument of 0 the current directory is left where it was.
    EXPECT_EQ(cwd(), root_);

    std::snprintf(path, sizeof path, "file.tav");
    EXPECT_EQ(IsDirectory(path, 0), 0);
    EXPECT_EQ(std::string(path), root_ + "/file.tav");
    std::snprintf(path, sizeof path, "missing");
    // A missing name is not a directory, and with 1 the process does not move.
    EXPECT_EQ(IsDirectory(path, 1), 0);
    EXPECT_EQ(cwd(), root_);

    std::snprintf(path, sizeof path, "/");
    EXPECT_EQ(IsDirectory(path, 0), 1);
    EXPECT_STREQ(path, "/");
    path[0] = '\0';
    EXPECT_EQ(IsDirectory(path, 0), 1);  // nothing names the current directory
    EXPECT_EQ(std::string(path), root_);

    std::snprintf(path, sizeof path, "sub");
    EXPECT_EQ(IsDirectory(path, 1), 1);  // stay: the process moves there
    EXPECT_EQ(cwd(), root_ + "/sub");
}

TEST_F(PathsTest, GetFilePiecesRebuildsFromTheChosenPieces) {
    ASSERT_EQ(mkdir("dir.x", 0755), 0);
    struct Case {
        const char *input;
        int drive, dir, name, ext;
        std::string expected;
    };
    // The four flags choose drive, folder, name and extension. On this platform drive and folder
    // together give the absolute folder with a trailing slash, and a directory input yields only
    // folder pieces.
    const Case cases[] = {
        {"clips/clip.tav", 1, 1, 0, 0, root_ + "/clips/"},
        {"clips/clip.tav", 0, 0, 1, 0, "clip"},
        {"clips/clip.tav", 0, 0, 0, 1, ".tav"},
        {" clip ", 0, 0, 1, 1, "clip"},
        {"dir.x", 0, 1, 1, 1, root_ + "/dir.x/"},  // a directory: only its folder pieces
        {"dir.x", 0, 0, 1, 1, ""},
        {"", 1, 1, 1, 1, ""},
    };
    for (const Case &c : cases) {
        char path[4096];
        std::snprintf(path, sizeof path, "%s", c.input);
        GetFilePieces(path, c.drive, c.dir, c.name, c.ext);
        EXPECT_EQ(std::string(path), c.expected) << c.input;
    }
    char tight[12] = "a/b.tav";
    // "a/b.tav" expands to a path under root_ that is longer than 12 bytes, so the call returns 0
    // and leaves the buffer untouched.
    EXPECT_EQ(GetFilePiecesN(tight, sizeof tight, 0, 1, 1, 1), 0);  // the full path doesn't fit
    EXPECT_STREQ(tight, "a/b.tav");
}

TEST_F(PathsTest, GetDriveIsTheRootHere) {
    char name[4096] = "clip.avi";
    // Here the drive is the root, '/', and the name is made absolute in place.
    EXPECT_EQ(GetDrive(name), '/');
    EXPECT_EQ(std::string(name), root_ + "/clip.avi");
    char empty[8] = "";
    // An empty name gives no drive.
    EXPECT_EQ(GetDrive(empty), '\0');
}

TEST(GetTempName, NibblesAsLettersUnderThePrefix) {
    struct Case {
        const char *directory, *prefix;
        uint32_t value;
        const char *expected;
    };
    // Each nibble, lowest first, becomes 'A' plus its value, filling the name and then the
    // extension: 0xFEDCBA98 gives IJKLMNOP, 1 gives BAAAAAAA. The prefix overwrites the leading
    // characters, and the dot keeps its place.
    const Case cases[] = {
        {"C:\\TMP\\", "TV", 4660, "C:\\TMP\\TVCBAAAA.AAA"},
        {"", "", 0, "AAAAAAAA.AAA"},
        {"/tmp/", "", 0xFEDCBA98, "/tmp/IJKLMNOP.AAA"},
        {"", "ABCDEFGHIJKLMNOP", 0, "ABCDEFGH.JKL"},  // twelve prefix bytes at most
        {nullptr, nullptr, 1, "BAAAAAAA.AAA"},
    };
    for (const Case &c : cases) {
        char name[QEL_SHORT_PATH];
        GetTempName(name, c.directory, c.prefix, c.value);
        EXPECT_STREQ(name, c.expected);
    }
    char small[12];
    // The 8.3 name needs 12 bytes plus the terminator: 12 bytes of room fail with an empty result,
    // while 13 succeed.
    EXPECT_EQ(GetTempNameN(small, sizeof small, "", "", 0), 0);
    EXPECT_STREQ(small, "");
    char exact[13];
    EXPECT_EQ(GetTempNameN(exact, sizeof exact, "", "", 0), 1);
}

TEST_F(PathsTest, CheckForDupRefusesTheSameFileByAnyName) {
    touch("in.avi");
    // A link to in.avi, so the same file can be reached by a second name.
    ASSERT_EQ(symlink("in.avi", "link.avi"), 0);
    // A 3004-byte name checks that names far longer than the other cases still compare.
    const std::string longName = std::string(3000, 'l') + ".avi";
    struct Case {
        std::string input, output;
        int32_t different;
    };
    const Case cases[] = {
        {"in.avi", "out.avi", 1},
        {"in.avi", "IN.AVI", 0},  // names equal but for the case of A-Z
        {"in.avi", "x/../in.avi", 0},
        {"in.avi", root_ + "/in.avi", 0},
        {"in.avi", "link.avi", 0},  // the same file through a link
        {longName, "sub/../" + longName, 0},
        {longName, longName + "x", 1},
    };
    for (const Case &c : cases) {
        // A fresh set of boxes for each case, so the count below belongs to that case alone.
        qel::platform::ScriptedMessageBoxes boxes;
        EXPECT_EQ(CheckForDup(c.input.c_str(), c.output.c_str()), c.different) << c.output;
        const auto shown = boxes.shown();
        // A refused pair shows exactly one message box, and an accepted pair shows none.
        ASSERT_EQ(shown.size(), c.different ? 0u : 1u) << c.output;
        if (!c.different) {
            EXPECT_EQ(shown[0].text, "Output filename must be different than the input filename.");
        }
    }
}

}  // namespace
