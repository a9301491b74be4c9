/*
 * Tests the name helpers a selection goes through. They split selection text into names, locate
 * and replace extensions, derive default output names, reject empty or multiple selections, and
 * fill save and open chooser requests. The fixture's scripted boxes and chooser record what the
 * error boxes and chooser calls receive.
 */
#include "model/names.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "model/file_choosers.h"

namespace qel::launcher {
namespace {

using testing::LauncherTest;

// Runs NextName until it returns no remaining text. Because the loop checks after the first call,
// empty or missing text still yields one empty name.
std::vector<std::string> AllNames(std::optional<std::string_view> text) {
    std::vector<std::string> names;
    std::string name;
    do {
        text = NextName(name, text);
        names.push_back(name);
    } while (text);
    return names;
}

// Quotes delimit names and blanks or tabs between them are skipped. Text after a closing quote
// becomes one bare name, blanks kept. An unclosed quote takes the rest of the text, and "\"\""
// gives an empty name.
TEST(NextName, SplitsSelections) {
    using Names = std::vector<std::string>;
    const struct {
        std::optional<std::string_view> text;
        Names names;
    } cases[] = {
        {"my movie.avi", {"my movie.avi"}},  // one unquoted name keeps its blanks
        {"\"a.avi\" \"b.avi\"", {"a.avi", "b.avi"}},
        {"  \"a b.avi\"\t\"c.avi\"  ", {"a b.avi", "c.avi"}},
        {"\"a.avi\" rest of it", {"a.avi", "rest of it"}},
        {"\"no closing quote", {"no closing quote"}},
        {"\"\" \"b.avi\"", {"", "b.avi"}},
        {"   ", {""}},
        {"", {""}},
        {std::nullopt, {""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AllNames(c.text), c.names) << (c.text ? *c.text : "(no text)");
}

// The result is the position of the dot starting the last part's extension, or that part's length
// when it has none. "dir.x/name" gives 10, so a dot before "/", "\\" or ":" does not count, and
// ".hidden" gives 0. HasListExtension looks at the last name and matches "lst" or "list" in any
// case.
TEST(ExtensionOf, FindsTheDotOfTheLastPart) {
    const struct {
        std::string_view name;
        size_t position;
    } cases[] = {
        {"clip.tav", 4},    {"archive.tar.gz", 11}, {".hidden", 0}, {"name", 4},
        {"dir.x/name", 10}, {"dir.x\\name", 10},    {"c:name", 6},  {"", 0},
    };
    for (const auto &c : cases) EXPECT_EQ(ExtensionOf(c.name), c.position) << c.name;

    EXPECT_TRUE(HasListExtension("\"a.tav\" \"b.LST\""));
    EXPECT_TRUE(HasListExtension("/clips/x.List"));
    EXPECT_FALSE(HasListExtension("x.lst.tav"));
    EXPECT_FALSE(HasListExtension("x.lstx"));
    EXPECT_FALSE(HasListExtension("lst"));
}

// Everything from the last part's dot is replaced, or a dot and the extension are added. An empty
// extension leaves the bare dot ("clip.") and a name ending in "/" gets just ".tav".
TEST(SetExtension, ReplacesOrAddsTheLastPartsExtension) {
    const struct {
        std::string name;
        std::string_view extension;
        std::string result;
    } cases[] = {
        {"archive.tar.gz", "tav", "archive.tar.tav"},
        {".hidden", "tav", ".tav"},
        {"clip", "zrv", "clip.zrv"},
        {"dir.x/name", "tav", "dir.x/name.tav"},
        {"clips/", "tav", "clips/.tav"},
        {"clip.avi", "", "clip."},
        {"", "lst", ".lst"},
    };
    for (auto c : cases) {
        std::string name = c.name;
        SetExtension(name, c.extension);
        EXPECT_EQ(name, c.result) << c.name;
    }
}

// The kind's extension is applied, and when the input already had that extension, ignoring case,
// "New_" is put before the file part, after any folder. The wildcard name keeps only "img" before
// the new extension.
TEST(DefaultOutputName, GivesTheKindsExtensionAndANewNameWhenNeeded) {
    const struct {
        std::string input;
        OutputKind kind;
        std::string output;
    } cases[] = {
        {"movie.tav", OutputKind::Tavi, "New_movie.tav"},
        {"MOVIE.TAV", OutputKind::Tavi, "New_MOVIE.tav"},
        {"clip.avi", OutputKind::Avi, "New_clip.avi"},
        {"clip.avi", OutputKind::Tavi, "clip.tav"},
        {"img????.tga*1-20", OutputKind::Tavi, "img.tav"},
        {"/home/me/clip.avi", OutputKind::Avi, "/home/me/New_clip.avi"},
        {"list", OutputKind::List, "list.lst"},
        {"song.wav", OutputKind::Exe, "song.exe"},
    };
    for (auto c : cases) {
        std::string name = c.input;
        DefaultOutputName(name, c.kind);
        EXPECT_EQ(name, c.output) << c.input;
    }
}

using SingleName = LauncherTest;

// Each rejection shows an "Error" box with the error icon. A quoted empty name counts as no
// selection.
TEST_F(SingleName, ReportsEmptyAndMultipleSelections) {
    EXPECT_EQ(RequireSingleName("my movie.avi"), "my movie.avi");
    EXPECT_EQ(RequireSingleName("\"quoted.avi\""), "quoted.avi");
    EXPECT_EQ(RequireSingleName("\"a.avi\" \"b.avi\""), std::nullopt);
    EXPECT_EQ(RequireSingleName(""), std::nullopt);
    EXPECT_EQ(RequireSingleName("\"\""), std::nullopt);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "You have selected multiple files - highlight a single file or create "
                           "a list file.",
                           "You haven't highlighted a file.", "You haven't highlighted a file."}));
    for (const auto &box : boxes_.shown()) {
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.flags, platform::mb::IconError);
    }
}

using FileChoosers = LauncherTest;

// The chooser is offered the name after DefaultOutputName, so "untitled" becomes "untitled.lst",
// "clip." becomes "clip.tav" and "movie.tav" becomes "New_movie.tav". When no scripted answer is
// queued the request counts as cancelled: the call returns false and the name is left as it was.
TEST_F(FileChoosers, SaveStartsFromTheKindsNameInTheCurrentFolder) {
    const std::string folder = dir_.dir().string();
    chooser_.answerNext({folder + "/chosen.lst"});
    std::string name = "untitled";
    ASSERT_TRUE(AskSaveName(name, OutputKind::List, "Choose the output list filename...", folder));
    EXPECT_EQ(name, folder + "/chosen.lst");

    std::string kept = "clip.";
    EXPECT_FALSE(AskSaveName(kept, OutputKind::Tavi, "Choose", folder));  // cancelled
    EXPECT_EQ(kept, "clip.");

    std::string same = "movie.tav";
    EXPECT_FALSE(AskSaveName(same, OutputKind::Tavi, "Choose", folder));

    const auto requests = chooser_.requests();
    ASSERT_EQ(requests.size(), 3u);
    const platform::FileChooserRequest &list = requests[0];
    EXPECT_EQ(list.mode, platform::FileChooserRequest::Mode::Save);
    EXPECT_EQ(list.title, "Choose the output list filename...");
    EXPECT_EQ(list.name, "untitled.lst");
    EXPECT_EQ(list.folder, folder);
    EXPECT_EQ(list.defaultExtension, "lst");
    EXPECT_EQ(list.typeIndex, 1);
    ASSERT_EQ(list.types.size(), 2u);
    EXPECT_EQ(list.types[0].description, "List files (*.lst)");
    EXPECT_EQ(list.types[0].patterns, "*.lst;*.list");
    EXPECT_EQ(list.types[1].description, "All files (*.*)");
    EXPECT_EQ(requests[1].name, "clip.tav");
    EXPECT_EQ(requests[2].name, "New_movie.tav");
}

// A chosen file in the current folder comes back as its bare name, whether or not the folder ends
// in "/". With several files each name is quoted and followed by a blank. An empty answer gives no
// text. The fifth request uses multi-select mode because two files were chosen.
TEST_F(FileChoosers, OpenNamesAreRelativeToTheCurrentFolderWhereTheyCan) {
    const std::string folder = dir_.dir().string();
    const struct {
        std::string current;
        std::vector<std::string> chosen;
        std::optional<std::string> text;
    } cases[] = {
        {folder, {folder + "/song.wav"}, "song.wav"},
        {folder + "/", {folder + "/song.wav"}, "song.wav"},
        {folder, {"/elsewhere/song.wav"}, "/elsewhere/song.wav"},
        {"/", {"/song.wav"}, "/song.wav"},  // the root's folder part differs from "/"
        {folder, {folder + "/a.tga", "/other/b c.tga"}, "\"a.tga\" \"/other/b c.tga\" "},
        {"/", {"/a.tga", "/b.tga"}, "\"/a.tga\" \"/b.tga\" "},
        {folder, {}, std::nullopt},
    };
    for (const auto &c : cases) {
        chooser_.answerNext(c.chosen);
        EXPECT_EQ(AskOpenNames(kSoundFiles, c.chosen.size() > 1, "Choose", c.current), c.text)
            << c.current;
    }
    const auto request = chooser_.requests().front();
    EXPECT_EQ(request.mode, platform::FileChooserRequest::Mode::Open);
    EXPECT_EQ(request.typeIndex, kSoundFiles);
    EXPECT_EQ(request.types.size(), 6u);
    EXPECT_EQ(request.defaultExtension, "tav");
    EXPECT_EQ(chooser_.requests()[4].mode, platform::FileChooserRequest::Mode::OpenMultiple);
}

}  // namespace
}  // namespace qel::launcher
