/*
 * Checks IniFileProfile against real files: reads match section and key names without case and
 * trim blanks, while writes keep every other line, replace a key in place or append it to its
 * section, create missing folders, files and sections, and refuse text the format cannot hold. The
 * free readers profileString and profileInt take their values from a ScriptedProfile while one
 * exists. The last test points XDG_CONFIG_HOME at a scratch folder to follow defaultProfilePath
 * and writeProfileString, then puts the variable back.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <string>

#include "../../support/scratch_dir.h"

namespace qel::platform {
namespace {

using qel::test::ScratchDir;

std::string ReadText(const std::string &path) {
    // Raw bytes, so CRLF line ends come back untouched for the checks below.
    const std::vector<uint8_t> bytes = qel::test::readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

TEST(IniFileProfile, ValuesReadBackAsWrittenAndOtherLinesStay) {
    ScratchDir dir;
    const std::string path = dir.path("qel/profile.ini");
    std::filesystem::create_directories(dir.path("qel"));
    qel::test::writeBytes(path,
                          "; the user's own notes\r\n[Other]\r\nPath=/keep/me\r\n\r\n"
                          "[QEL video tools]\r\n  taviconv = /z  \r\nX=5\r\n\r\n[Last]\r\nY=1\r\n");
    IniFileProfile ini(path);
    // Names compare without regard to case; blanks around names and values go.
    EXPECT_EQ(ini.read("QEL Video Tools", "TaviConv"), "/z");
    EXPECT_EQ(ini.read("qel video tools", "x"), "5");
    // Path exists only in [Other]; a key in one section is not found through another.
    EXPECT_EQ(ini.read("QEL Video Tools", "Path"), std::nullopt);
    EXPECT_EQ(ini.read("Missing", "X"), std::nullopt);

    const struct {
        const char *key;
        std::string value;
    } values[] = {
        {"TaviComp", " /d250000 /m3.0"},    // leading blank
        {"Path", "/home/me/my clips "},     // trailing blank
        {"Quoted", "\"a.tav\" \"b.tav\""},  // enclosing quotes
        {"Empty", ""},
        {"TaviConv", "/z /b16"},  // replaces the line in place
    };
    // Values with outer blanks or quotes must come back exactly, although reading trims blanks
    // around values.
    for (const auto &v : values) ASSERT_TRUE(ini.write("QEL Video Tools", v.key, v.value));
    for (const auto &v : values) EXPECT_EQ(ini.read("QEL Video Tools", v.key), v.value) << v.key;
    EXPECT_EQ(ini.read("Other", "Path"), "/keep/me");
    EXPECT_EQ(ini.read("Last", "Y"), "1");

    const std::string text = ReadText(path);
    // Everything before the edited section stays byte for byte, CRLF endings included.
    EXPECT_EQ(text.find("; the user's own notes\r\n[Other]\r\nPath=/keep/me\r\n"), 0u) << text;
    // New keys join the end of their section, before the next one.
    EXPECT_LT(text.find("Empty="), text.find("[Last]")) << text;
    // The old lowercase taviconv line was overwritten, not left beside a new TaviConv line.
    EXPECT_EQ(text.find("taviconv"), std::string::npos) << text;
}

TEST(IniFileProfile, NewFileAndNewSectionAreCreated) {
    ScratchDir dir;
    // Neither the folders nor the file exist yet; the first write creates them.
    const std::string path = dir.path("deep/er/profile.ini");
    IniFileProfile ini(path);
    EXPECT_EQ(ini.read("QEL Video Tools", "X"), std::nullopt);
    ASSERT_TRUE(ini.write("QEL Video Tools", "X", "100"));
    ASSERT_TRUE(ini.write("Second", "Key", "v"));
    // A new file gets LF line ends and a blank line between sections.
    EXPECT_EQ(ReadText(path), "[QEL Video Tools]\nX=100\n\n[Second]\nKey=v\n");
}

TEST(IniFileProfile, UnstorableTextIsRefusedAndTheOldValueStays) {
    ScratchDir dir;
    IniFileProfile ini(dir.path("profile.ini"));
    ASSERT_TRUE(ini.write("S", "Path", "/old"));
    // A line break or NUL in a value, '=' in a key, an empty key and ']' in a section name would
    // alter the file's structure, so each write returns false and the stored value stays.
    EXPECT_FALSE(ini.write("S", "Path", "/a\nX=1"));
    EXPECT_FALSE(ini.write("S", "Path", std::string("/a\0b", 4)));
    EXPECT_FALSE(ini.write("S", "Pa=th", "/x"));
    EXPECT_FALSE(ini.write("S", "", "/x"));
    EXPECT_FALSE(ini.write("S]", "Path", "/x"));
    EXPECT_EQ(ini.read("S", "Path"), "/old");
    EXPECT_EQ(ini.read("S", "X"), std::nullopt);
}

TEST(ProfileReaders, CapacityDefaultsAndNumbers) {
    ScriptedProfile profile;
    profile.preset("S", "Long", std::string(300, 'v'));
    profile.preset("S", "Short", "abc");
    // Without a capacity at most 255 characters come back; a capacity of 5 keeps 4, and it
    // truncates the default as well.
    EXPECT_EQ(profileString("S", "Long", ""), std::string(255, 'v'));
    EXPECT_EQ(profileString("S", "Long", "", 4096), std::string(300, 'v'));
    EXPECT_EQ(profileString("S", "Date", "2000-02-08", 5), "2000");
    EXPECT_EQ(profileString("S", "Short", "x"), "abc");

    const struct {
        const char *stored;  // nullptr: absent
        int32_t expected;
    } numbers[] = {
        {nullptr, 77},
        {"100", 100},
        {" -20 ", -20},
        {"+7px", 7},
        {"", 77},
        {"wide", 77},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
    };
    // Blanks around the number and text after its digits are ignored, text without digits gives
    // the default 77, and values past the int32 range clamp to its limits.
    for (const auto &n : numbers) {
        // A fresh profile per case, so the absent case cannot see N from an earlier one.
        ScriptedProfile numbersProfile;
        if (n.stored) numbersProfile.preset("S", "N", n.stored);
        EXPECT_EQ(profileInt("S", "N", 77), n.expected) << (n.stored ? n.stored : "(absent)");
    }
}

TEST(ProfileReaders, TheSystemFormUsesTheConfigFolder) {
    ScratchDir dir;
    const char *old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", dir.dir().c_str(), 1);
    EXPECT_EQ(defaultProfilePath(), dir.path("qel/profile.ini"));
    ASSERT_TRUE(writeProfileString("QEL Video Tools", "Path", "/clips"));
    EXPECT_EQ(IniFileProfile(dir.path("qel/profile.ini")).read("QEL Video Tools", "Path"),
              "/clips");
    ::setenv("XDG_CONFIG_HOME", "relative/folder", 1);
    // A relative XDG_CONFIG_HOME is ignored; the path falls back to HOME's .config, or to the
    // current folder when HOME is unset or empty.
    const char *home = std::getenv("HOME");
    EXPECT_EQ(defaultProfilePath(),
              std::string(home && home[0] ? home : ".") + "/.config/qel/profile.ini");
    // Restore the variable, or remove it if it was unset, so later tests see the caller's
    // environment.
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace qel::platform
