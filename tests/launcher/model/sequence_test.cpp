/*
 * Tests how a numbered file name becomes a sequence: DetectSequence builds a pattern with one "?"
 * per digit plus a "*first-last" range found among files in the fixture's scratch folder. It also
 * inserts kSequenceMark before any neighbour named in the remaining selection text. OfferSequence
 * asks one scripted Yes/No question. On Yes it swaps the name for the pattern and erases the
 * marked names; on No it keeps both. EraseMarkedNames is checked on its own, and NextName splits
 * what is left.
 */
#include "model/sequence.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "model/names.h"

namespace qel::launcher {
namespace {

class Sequences : public testing::LauncherTest {
protected:
    // Always searches the fixture's scratch folder; remaining defaults to null so detection cases
    // leave no selection text to mark.
    std::optional<Sequence> Detect(const std::string &name, std::string *remaining = nullptr) {
        return DetectSequence(name, remaining, dir_.dir().string());
    }
    // Creates each listed name through the fixture's File helper, paths with a folder included.
    void Files(std::initializer_list<std::string> names) {
        for (const std::string &name : names) File(name);
    }
    // The exact text OfferSequence must show, so any change of wording fails the test;
    // ("shot01.tga", 1, 3) gives "...files (1 to 3).\nDo you want to treat the sequence as a
    // single animation?".
    std::string Question(const std::string &name, int first, int last) {
        return "File, \"" + name + "\", appears to be part of a sequence of files (" +
               std::to_string(first) + " to " + std::to_string(last) +
               ").\nDo you want to treat the sequence as a single animation?";
    }
};

TEST_F(Sequences, WidthComesFromTheSelectedName) {
    Files({"frame8.tga", "frame9.tga", "frame10.tga", "frame11.tga", "frame12.tga", "f9.tga",
           "f10.tga", "f11.tga", "f12.tga", "take1/shot01.tga", "take2/shot01.tga",
           "take3/shot01.tga", "take2/shot02.tga", "z0.tga", "z1.tga", "lonely7.tga",
           "anim0001.tga", "anim0002.tga", "anim0003.tga"});
    // Each case names a selected file and the pattern and range expected for it.
    const struct {
        std::string name;
        std::string pattern;  // "" for no sequence
        int first, last;
    } cases[] = {
        // frame09.tga is probed (and missing), not frame9.tga.
        {"frame10.tga", "frame??.tga*10-12", 10, 12},
        {"f9.tga", "f?.tga*9-12", 9, 12},
        {"anim0002.tga", "anim????.tga*1-3", 1, 3},
        {"take2/shot01.tga", "take?/shot01.tga*1-3", 1, 3},  // the folder's number varies
        {"z1.tga", "z?.tga*0-1", 0, 1},
        {"lonely7.tga", "", 0, 0},
        {"nodigits.tga", "", 0, 0},
        {"missing5.tga", "", 0, 0},
        {"shot1234567890.tga", "", 0, 0},  // too many digits to count with
    };
    for (const auto &c : cases) {
        const std::optional<Sequence> found = Detect(c.name);
        if (c.pattern.empty()) {
            // gtest streams the message only when the check fails, so found->pattern is read only
            // when a sequence was found.
            EXPECT_FALSE(found) << c.name << " gave " << found->pattern;
            continue;
        }
        // ASSERT ends the test here, so an empty result is never dereferenced below.
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(found->pattern, c.pattern);
        EXPECT_EQ(found->first, c.first) << c.name;
        EXPECT_EQ(found->last, c.last) << c.name;
    }
}

// a3.tga and a2.tga belong to a1.tga's sequence and get the mark inside their quotes or just
// before the bare name. xa2.tga has another prefix and b.tga has no number, so they stay as they
// were.
TEST_F(Sequences, NeighboursInTheSelectionAreMarkedWithoutLosingText) {
    Files({"a1.tga", "a2.tga", "a3.tga", "xa2.tga"});
    const std::string original = "\"xa2.tga\" \"a3.tga\" \"b.tga\" a2.tga";
    std::string remaining = original;
    ASSERT_TRUE(Detect("a1.tga", &remaining));
    const std::string mark(1, kSequenceMark);
    EXPECT_EQ(remaining, "\"xa2.tga\" \"" + mark + "a3.tga\" \"b.tga\" " + mark + "a2.tga");
    std::string unmarked = remaining;
    // Removing every mark restores the original exactly, so marking only inserts characters.
    std::erase(unmarked, kSequenceMark);
    EXPECT_EQ(unmarked, original);

    // A second detection marks nothing twice.
    ASSERT_TRUE(Detect("a1.tga", &remaining));
    EXPECT_EQ(std::count(remaining.begin(), remaining.end(), kSequenceMark), 2);
}

// Yes renames to the pattern and erases the marked names wherever they sit; No keeps "shot01.tga"
// and leaves the marks in place. In the second case only sequence names remain, so what is left
// reads as a single empty name.
TEST_F(Sequences, OfferingAsksOnceAndYesErasesTheMarkedNames) {
    Files({"shot01.tga", "shot02.tga", "shot03.tga", "other.tga"});
    const struct {
        int answer;
        std::string remaining;
        std::string name;
        std::vector<std::string> namesLeft;
    } cases[] = {
        {platform::AnswerYes,
         "\"shot02.tga\" \"other.tga\" \"shot03.tga\"",
         "shot??.tga*1-3",
         {"other.tga"}},
        {platform::AnswerYes, "\"shot03.tga\"  \"shot02.tga\"", "shot??.tga*1-3", {""}},
        {platform::AnswerNo,
         "\"shot02.tga\" \"other.tga\"",
         "shot01.tga",
         {std::string(1, kSequenceMark) + "shot02.tga", "other.tga"}},
    };
    for (const auto &c : cases) {
        platform::ScriptedMessageBoxes boxes;
        boxes.answerNext(c.answer);
        // Each case starts again from shot01.tga and its own selection text.
        std::string name = "shot01.tga", remaining = c.remaining;
        EXPECT_EQ(OfferSequence(name, &remaining, dir_.dir().string()),
                  c.answer == platform::AnswerYes);
        EXPECT_EQ(name, c.name);
        std::vector<std::string> left;
        std::string each;
        // The do-while reads at least once, so an emptied string still yields one "" entry;
        // reading stops when NextName returns no rest.
        std::optional<std::string_view> rest = remaining;
        do {
            rest = NextName(each, rest);
            left.push_back(each);
        } while (rest);
        EXPECT_EQ(left, c.namesLeft) << c.remaining << " became " << remaining;
        // One question per call whichever answer is given.
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, Question("shot01.tga", 1, 3));
        EXPECT_EQ(boxes.shown()[0].caption, "Treat as sequence?");
        EXPECT_EQ(boxes.shown()[0].flags, platform::mb::YesNo | platform::mb::IconQuestion);
    }
    // A file without numbered neighbours is no sequence: the call returns false, keeps the name
    // and accepts a null remaining.
    std::string single = "other.tga";
    EXPECT_FALSE(OfferSequence(single, nullptr, dir_.dir().string()));
    EXPECT_EQ(single, "other.tga");
}

// A marked name followed by more text becomes spaces of the same width, its trailing separator
// included. `"ma" ` (5 characters) turns into 5 spaces, and in the second case one space plus 5
// spaces sit between "a" and "c". A marked name at the end is cut off together with the space
// before it.
TEST(EraseMarkedNames, BlanksOutOrCutsOff) {
    const std::string m(1, kSequenceMark);
    const struct {
        std::string text;
        std::string result;
    } cases[] = {
        {"\"" + m + "a\" \"b\"", "     \"b\""},
        {"\"a\" \"" + m + "b\" \"c\"", "\"a\"      \"c\""},
        {"\"a\" \"" + m + "b\"", "\"a\""},
        {"\"a\" \"b\"", "\"a\" \"b\""},
    };
    for (auto c : cases) {
        EraseMarkedNames(c.text);
        EXPECT_EQ(c.text, c.result);
    }
}

}  // namespace
}  // namespace qel::launcher
