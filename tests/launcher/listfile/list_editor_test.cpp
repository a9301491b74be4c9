// The list-file editor: filling from a selection or a list file, editing a
// line's switches, the buttons, the save prompt and the file it writes.
#include "model/listfile/list_editor.h"

#include "../model/fixture.h"
#include "model/dialogs/dialog_layout.h"
#include "model/listfile/list_lines.h"

namespace qel::launcher::testing {
namespace {

using dialogs::Close;
using listfile::ListEditor;
using Lines = std::vector<std::string>;

// Tests ListEditor, the model behind the list-file editor, without windows. Each test builds an
// editor on the fixture's launcher from a selection string or a list-file name, drives it through
// Choose, Edit and Press, and reads Lines, Selected, Modified, Title and the control states.
// Answers for message boxes and the file chooser are queued on the fixture before the call that
// asks for them, and what was shown or requested is read back afterwards. Bytes reads a written
// file raw, so the CR LF line ends compare exactly.
class ListEditorTest : public LauncherTest {
protected:
    std::string Bytes(const std::string &name) {
        const std::vector<uint8_t> bytes = qel::test::readBytes(dir_.path(name));
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(ListEditorTest, ASelectedSequenceBecomesOneLineWhenAccepted) {
    // The three numbered files are created on disk, but x.tav is not.
    for (const char *name : {"a1.tga", "a2.tga", "a3.tga"}) File(name);
    const std::string selection = "\"a1.tga\" \"a2.tga\" \"a3.tga\" \"x.tav\"";

    // The Yes is queued before the constructor because the editor asks while it fills its list.
    boxes_.answerNext(platform::AnswerYes);
    ListEditor accepted(launcher_, selection);
    // a1 to a3 collapse into the pattern a?.tga with the range *1-3, and x.tav stays as given.
    EXPECT_EQ(accepted.Lines(), (Lines{"a?.tga*1-3", "x.tav"}));
    EXPECT_EQ(boxes_.shown().size(), 1u);

    boxes_.answerNext(platform::AnswerNo);
    ListEditor declined(launcher_, selection);
    EXPECT_EQ(declined.Lines(), (Lines{"a1.tga", "a2.tga", "a3.tga", "x.tav"}));
    ASSERT_EQ(boxes_.shown().size(), 2u);  // one question only
    EXPECT_EQ(boxes_.shown()[1].caption, "Treat as sequence?");

    // A list built from a selection has not been saved, so it starts modified under Untitled.lst
    // with the first line selected.
    EXPECT_TRUE(declined.Modified());
    EXPECT_EQ(declined.Title(), "List file editor - Untitled.lst");
    EXPECT_EQ(declined.Selected(), 0);
    // The list box shows the same items as Lines.
    EXPECT_EQ(declined.Controls().State(listfile::kListBox).items, declined.Lines());
}

TEST_F(ListEditorTest, AListFileOpensUnchangedAndClosesWithoutAQuestion) {
    // The file has a comment, an empty line and a last line with no CR LF; all five lines are kept
    // as they are.
    File("movie.lst", "intro.tav /S10\r\nclip.avi /s5 /l2\r\n# a comment\r\n\r\nlast.tga");
    // The name opens the same file whether or not it is quoted.
    for (const char *text : {"movie.lst", "\"movie.lst\""}) {
        ListEditor editor(launcher_, text);
        EXPECT_EQ(editor.Lines(),
                  (Lines{"intro.tav /S10", "clip.avi /s5 /l2", "# a comment", "", "last.tga"}));
        EXPECT_EQ(editor.Title(), "List file editor - movie.lst");
        EXPECT_FALSE(editor.Modified());
        // The first line's /S10 fills the start field.
        EXPECT_EQ(editor.Controls().Text(listfile::kStartField), "10");
        // OK on an unmodified list closes as Cancel without a question.
        EXPECT_EQ(editor.Press(dialogs::kOk), Close::Cancel);
    }
    EXPECT_TRUE(boxes_.shown().empty());

    const struct {
        const char *text;
        const char *title;
    } empty[] = {{"missing.lst", "List file editor - Untitled.lst"}, {"", "List file editor"}};
    for (const auto &e : empty) {
        ListEditor editor(launcher_, e.text);
        EXPECT_TRUE(editor.Lines().empty());
        EXPECT_EQ(editor.Title(), e.title);
        EXPECT_FALSE(editor.Modified());
        EXPECT_EQ(editor.Selected(), -1);
        // With nothing selected, the switch fields are disabled.
        EXPECT_FALSE(editor.Controls().Enabled(listfile::kStartField));
    }
    EXPECT_TRUE(boxes_.shown().empty());

    // A line longer than the tools read is refused rather than split.
    File("long.lst", "ok.tav\r\n" + std::string(listfile::MaxLineLength() + 1, 'n') + "\r\n");
    ListEditor tooLong(launcher_, "long.lst");
    EXPECT_TRUE(tooLong.Lines().empty());
    EXPECT_EQ(tooLong.Title(), "List file editor - Untitled.lst");
    // The refused file is reported in a single box.
    ASSERT_EQ(Boxes().size(), 1u);
}

TEST_F(ListEditorTest, FieldsEditTheSwitchesOfTheSelectedLine) {
    File("edit.lst", "intro.tav\r\nclip.avi /s5 /l2\r\n/srv/shots/s01.tga /S3\r\n");
    ListEditor editor(launcher_, "edit.lst");
    const struct {
        int line, field;
        const char *typed;
        const char *result;
    } edits[] = {
        {0, listfile::kStartField, "10", "intro.tav /S10"},
        {0, listfile::kStartField, "", "intro.tav"},
        {1, listfile::kEndField, " 9 ", "clip.avi /S5 /E9 /L2"},
        {1, listfile::kEndField, "x", "clip.avi /S5 /E9 /L2"},  // not a number: refused
        {1, listfile::kLoopField, "-1", "clip.avi /S5 /E9 /L-1"},
        {2, listfile::kLoopField, "2", "/srv/shots/s01.tga /S3 /L2"},
    };
    for (const auto &e : edits) {
        editor.Choose(listfile::kListBox, e.line);
        editor.Edit(e.field, e.typed);
        // For example, the third row types " 9 " into the end field: the blanks are dropped, and
        // /E9 is placed between /S5 and /L2, which come back as capitals.
        EXPECT_EQ(editor.Lines()[size_t(e.line)], e.result) << e.typed;
        // Editing a field leaves the selection on the same line.
        EXPECT_EQ(editor.Selected(), e.line);
    }
    EXPECT_TRUE(editor.Modified());
    editor.Choose(listfile::kListBox, 1);
    // Selecting a line again refills all three fields from the text of that line.
    EXPECT_EQ(editor.Controls().Text(listfile::kStartField), "5");
    EXPECT_EQ(editor.Controls().Text(listfile::kEndField), "9");
    EXPECT_EQ(editor.Controls().Text(listfile::kLoopField), "-1");
    editor.Choose(listfile::kListBox, 2);
    EXPECT_EQ(editor.Controls().Text(listfile::kStartField), "3");

    // SwitchesOf reads the switches in either case, even when no blank separates them.
    EXPECT_EQ(listfile::SwitchesOf("a.tav /s1/e2 /L3"), (listfile::LineSwitches{"1", "2", "3"}));
    // The result keeps the double blank, /S1 and the unknown /x, and appends /E4.
    EXPECT_EQ(listfile::WithSwitches("b c.avi  /S1 /x", {"", "4", ""}), "b c.avi  /S1 /x /E4");
}

TEST_F(ListEditorTest, ButtonsMoveRemoveAndDuplicateLines) {
    File("three.lst", "a\r\nb\r\nc\r\n");
    ListEditor editor(launcher_, "three.lst");
    editor.Press(listfile::kMoveUpButton);  // the first line can't go up
    editor.Choose(listfile::kListBox, 2);
    editor.Press(listfile::kMoveDownButton);  // nor the last down
    EXPECT_EQ(editor.Lines(), (Lines{"a", "b", "c"}));
    // Refused moves leave the list unmodified.
    EXPECT_FALSE(editor.Modified());

    editor.Press(listfile::kMoveUpButton);
    EXPECT_EQ(editor.Lines(), (Lines{"a", "c", "b"}));
    // The selection follows the moved line.
    EXPECT_EQ(editor.Selected(), 1);
    EXPECT_TRUE(editor.Modified());
    editor.Choose(listfile::kListBox, 0);
    editor.Press(listfile::kMoveDownButton);
    EXPECT_EQ(editor.Lines(), (Lines{"c", "a", "b"}));
    EXPECT_EQ(editor.Selected(), 1);

    editor.Press(listfile::kDuplicateButton);
    // The copy goes right after the selected line.
    EXPECT_EQ(editor.Lines(), (Lines{"c", "a", "a", "b"}));
    editor.Choose(listfile::kListBox, 3);
    editor.Press(listfile::kRemoveButton);
    EXPECT_EQ(editor.Lines(), (Lines{"c", "a", "a"}));
    EXPECT_EQ(editor.Selected(), 2);  // the last line, as the removed one was last
    editor.Choose(listfile::kListBox, 0);
    editor.Press(listfile::kRemoveButton);
    // Removing the first line keeps index 0 selected, now on the line that followed it.
    EXPECT_EQ(editor.Selected(), 0);
    editor.Press(listfile::kRemoveButton);
    editor.Press(listfile::kRemoveButton);
    EXPECT_TRUE(editor.Lines().empty());
    // Emptying the list leaves no selection, which is -1.
    EXPECT_EQ(editor.Selected(), -1);

    // Duplicate and Remove on an empty list do nothing.
    ListEditor empty(launcher_, "");
    empty.Press(listfile::kDuplicateButton);
    empty.Press(listfile::kRemoveButton);
    EXPECT_TRUE(empty.Lines().empty());
    EXPECT_FALSE(empty.Modified());

    // Add appends the chosen names, each offered as a sequence on its own.
    File("x1.tga");
    File("x2.tga");
    // The chooser returns two full paths, and one No is queued for each name's sequence question.
    chooser_.answerNext({dir_.path("x1.tga"), dir_.path("x2.tga")});
    boxes_.answerNext(platform::AnswerNo);
    boxes_.answerNext(platform::AnswerNo);
    empty.Press(listfile::kAddButton);
    // The lines hold the names without their folder, and the first line is selected.
    EXPECT_EQ(empty.Lines(), (Lines{"x1.tga", "x2.tga"}));
    EXPECT_EQ(empty.Selected(), 0);
    EXPECT_TRUE(empty.Modified());
    EXPECT_EQ(boxes_.shown().size(), 2u);
    ASSERT_EQ(chooser_.requests().size(), 1u);
    EXPECT_EQ(chooser_.requests()[0].title, "Choose the files to add...");
    EXPECT_EQ(chooser_.requests()[0].mode, platform::FileChooserRequest::Mode::OpenMultiple);

    empty.Press(listfile::kHelpButton);
    ASSERT_EQ(shell_.requests().size(), 1u);
    // Help opens a page under the launcher's help base through the shell.
    EXPECT_EQ(shell_.requests()[0].target, launcher_.HelpBase() + "/tavihmal.htm#START");
}

TEST_F(ListEditorTest, ClosingAModifiedListAsksAndSavesWithCrLf) {
    // A selection of two names gives a modified, untitled list.
    ListEditor editor(launcher_, "\"a.tav\" \"b c.tav\"");
    ASSERT_TRUE(editor.Modified());

    // Yes, then the chooser cancelled: the editor stays open as it was.
    boxes_.answerNext(platform::AnswerYes);
    EXPECT_EQ(editor.Press(dialogs::kOk), Close::No);
    boxes_.answerNext(platform::AnswerCancel);
    // Cancel on the question also keeps the editor open.
    EXPECT_EQ(editor.Press(dialogs::kCancel), Close::No);
    EXPECT_EQ(editor.Lines(), (Lines{"a.tav", "b c.tav"}));
    EXPECT_TRUE(editor.Modified());
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(boxes_.shown()[0].text, listfile::kSaveQuestion);
    EXPECT_EQ(boxes_.shown()[0].caption, "Save?");
    EXPECT_EQ(boxes_.shown()[0].flags, platform::mb::YesNoCancel | platform::mb::IconQuestion);
    ASSERT_EQ(chooser_.requests().size(), 1u);
    // The chooser proposes untitled.lst in the test folder.
    EXPECT_EQ(chooser_.requests()[0].name, dir_.path("untitled.lst"));
    EXPECT_EQ(chooser_.requests()[0].title, "Choose the output list filename...");

    // A file that can't be written keeps the list modified and open.
    boxes_.answerNext(platform::AnswerYes);
    // The path is in a folder that does not exist, so the file cannot be written.
    chooser_.answerNext({dir_.path("missing/out.lst")});
    EXPECT_EQ(editor.Press(dialogs::kOk), Close::No);
    EXPECT_TRUE(editor.Modified());
    EXPECT_EQ(Boxes().back(),
              "The list file \"" + dir_.path("missing/out.lst") + "\" could not be written.");

    // Save As under a name that works: the two lines, each with CR LF.
    chooser_.answerNext({dir_.path("out.lst")});
    // Save As writes without asking first.
    editor.Press(listfile::kSaveAsButton);
    EXPECT_EQ(Bytes("out.lst"), "a.tav\r\nb c.tav\r\n");
    EXPECT_FALSE(editor.Modified());
    // The title now holds the full path of the saved file.
    EXPECT_EQ(editor.Title(), "List file editor - " + dir_.path("out.lst"));
    EXPECT_EQ(editor.Press(dialogs::kOk), Close::Cancel);

    // No closes without saving.
    editor.Choose(listfile::kListBox, 0);
    editor.Edit(listfile::kStartField, "4");
    boxes_.answerNext(platform::AnswerNo);
    // No closes as Cancel and leaves the file as it was last saved.
    EXPECT_EQ(editor.Press(dialogs::kCancel), Close::Cancel);
    EXPECT_EQ(Bytes("out.lst"), "a.tav\r\nb c.tav\r\n");

    // Yes on a titled list saves under its name.
    boxes_.answerNext(platform::AnswerYes);
    EXPECT_EQ(editor.Press(dialogs::kOk), Close::Cancel);
    // The edit shows as /S4 on the first line.
    EXPECT_EQ(Bytes("out.lst"), "a.tav /S4\r\nb c.tav\r\n");
    // The folder holds only out.lst after these saves.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.dir()),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left behind
}

}  // namespace
}  // namespace qel::launcher::testing
