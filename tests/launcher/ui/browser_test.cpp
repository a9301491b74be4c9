// The browser offscreen: the panel's controls, Play and the panel buttons
// on a folder of files, with the tools' starts, the shell and the message
// boxes scripted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <cerrno>
#include <cstdlib>

#include "../model/fixture.h"
#include "model/panel.h"
#include "ui/browser_dialog.h"

namespace qel::launcher::ui {
namespace {

using Args = std::vector<std::string>;
using Lines = std::vector<Args>;

// Lets the event loop run until done() holds (at most five seconds).
template <class Done>
bool Eventually(Done done) {
    // Processes events until done() holds or the time runs out, and returns whether it held.
    return QTest::qWaitFor(done, 5000);
}

// The offscreen platform is chosen only if the environment names none, and it must be set before
// QApplication is built. Qt keeps references to argc and argv, so they are static. The application
// is created once per program and never deleted.
QApplication &App() {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "launcher_ui_test";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);  // lives until the end
    return *app;
}

class Browser : public testing::LauncherTest {
protected:
    // Creates the five rows the browser must list: four media files and the sub folder. The
    // placement starts at 40,50 with no size, and the last check date lies far ahead so that no
    // reminder shows.
    Browser() {
        App();
        Tavi("clip.tav");
        Tavi("other.tav");
        Zarvel("old.zrv");
        File("picture.tga");
        File("notes.txt");  // not a media file: not listed
        std::filesystem::create_directories(dir_.path("sub"));
        launcher_.Settings().placement = {40, 50, 0, 0};
        // The version reminder stays silent.
        profile_.preset(kProfileSection, "LastVersionCheckDate", "9999-12-31");
    }

    // QFileSystemModel reads the folder in the background, so Open waits until the five rows
    // exist. A timeout is reported, but the browser is still returned.
    std::unique_ptr<BrowserDialog> Open() {
        auto browser = std::make_unique<BrowserDialog>(launcher_);
        browser->show();
        auto *model = browser->findChild<QFileSystemModel *>();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return model->rowCount(model->index(browser->directory().absolutePath())) == 5;
        }));
        return browser;
    }

    // Selects the named files in the list, in that order, as a user's clicks would.
    void Select(BrowserDialog &browser, const QStringList &names) {
        auto *view = browser.findChild<QTreeView *>(QStringLiteral("treeView"));
        view->setFocus();  // the name field is filled while it has no focus
        view->selectionModel()->clearSelection();
        const QModelIndex root = view->rootIndex();
        for (const QString &name : names) {
            for (int row = 0; row < view->model()->rowCount(root); ++row) {
                const QModelIndex candidate = view->model()->index(row, 0, root);
                if (candidate.data().toString() == name)
                    view->selectionModel()->select(
                        candidate, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
        }
    }

    // Clicks the panel button with that id directly, bypassing focus and keys.
    void Press(BrowserDialog &browser, int id) { browser.panel().button(id)->click(); }
    // The dialog's OK button ("&Play", "&Open" while a folder is named).
    void PressPlay(BrowserDialog &browser) {
        // A fatal assertion here returns only from this helper, not from the calling test.
        QPushButton *ok = browser.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Open);
        ASSERT_TRUE(ok && ok->isEnabled());
        ok->click();
    }
};

// Checks the title, the non-native dialog and the multiple-selection mode, then every
// PanelControl. Labels are found by caption and by their buddy button. Buttons must carry their
// caption, group boxes their title, and any other control a non-null icon.
TEST_F(Browser, ShowsThePanelAndRelabelledButtons) {
    auto browser = Open();
    EXPECT_EQ(browser->windowTitle(), "QEL Video Tools");
    EXPECT_TRUE(browser->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(browser->fileMode(), QFileDialog::ExistingFiles);
    auto *buttons = browser->findChild<QDialogButtonBox *>();
    ASSERT_TRUE(buttons);
    QStringList texts;
    for (QAbstractButton *b : buttons->buttons()) texts << b->text();
    EXPECT_TRUE(texts.contains("&Play")) << texts.join(",").toStdString();
    EXPECT_TRUE(texts.contains("Close")) << texts.join(",").toStdString();

    for (const PanelControl &c : PanelControls()) {
        if (c.kind == ControlKind::Label) {
            auto labels = browser->panel().findChildren<QLabel *>();
            const bool found = std::any_of(labels.begin(), labels.end(), [&](QLabel *l) {
                return l->text().toStdString() == c.caption &&
                       l->buddy() == browser->panel().button(c.buddy);
            });
            EXPECT_TRUE(found) << c.caption;
            continue;
        }
        QWidget *widget = browser->panel().control(c.id);
        ASSERT_TRUE(widget) << c.id;
        EXPECT_TRUE(widget->isVisible()) << c.id;
        if (c.kind == ControlKind::Button) {
            EXPECT_EQ(browser->panel().button(c.id)->text().toStdString(), c.caption);
        } else if (c.kind == ControlKind::GroupBox) {
            EXPECT_EQ(qobject_cast<QGroupBox *>(widget)->title().toStdString(), c.caption);
        } else {
            EXPECT_FALSE(browser->panel().button(c.id)->icon().isNull()) << c.id;
        }
    }
    // The panel sits under the list and the browser can't be narrower than it.
    EXPECT_GE(browser->minimumWidth(), browser->panel().width());
    auto *list = browser->findChild<QTreeView *>(QStringLiteral("treeView"));
    EXPECT_GT(browser->panel().mapTo(browser.get(), QPoint(0, 0)).y(),
              list->mapTo(browser.get(), QPoint(0, 0)).y());

    // The screenshot looked at when the browser changes.
    const QString shot = QStringLiteral(QEL_BINARY_DIR "/test-output/launcher-browser.png");
    QDir().mkpath(QFileInfo(shot).path());
    Select(*browser, {"clip.tav", "old.zrv"});
    QTest::qWait(50);
    EXPECT_TRUE(browser->grab().save(shot));
}

// Play starts one player per file, TaviPlay.exe for .tav and ZarvPlw.exe for .zrv, each with "/!"
// and "/#4242" and the folder as working directory. File info starts QELInfo once per file, while
// System info starts once.
TEST_F(Browser, PlayAndThePanelButtonsStartTheToolsOnTwoSelectedFiles) {
    auto browser = Open();
    Select(*browser, {"clip.tav", "old.zrv"});
    ASSERT_EQ(browser->fieldText(), "\"clip.tav\" \"old.zrv\"");

    PressPlay(*browser);
    // Play is posted and never closes the browser.
    ASSERT_TRUE(Eventually([&] { return starter_.started().size() == size_t(2); }));
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(Started(), (Lines{{"/opt/qel/bin/TaviPlay.exe", "clip.tav", "/!", "/#4242"},
                                {"/opt/qel/bin/ZarvPlw.exe", "old.zrv", "/!", "/#4242"}}));
    for (const auto &s : starter_.started()) EXPECT_EQ(s.workingDir, dir_.dir().string());

    Press(*browser, kFileInfoButton);
    Press(*browser, kSystemInfoButton);
    const Lines started = Started();
    EXPECT_EQ(Lines(started.begin() + 2, started.end()),
              (Lines{{"/opt/qel/bin/QELInfo.EXE", "/#4242", "clip.tav"},
                     {"/opt/qel/bin/QELInfo.EXE", "/#4242", "old.zrv"},
                     {"/opt/qel/bin/QELSIw.EXE", "/#4242"}}));

    // Analyze refuses two files, Advanced play refuses a mix of kinds, and Mix in sound asks which
    // mixer to use. No opens the ZarvMix dialog, so the started count stays at 5.
    Press(*browser, kAnalyzeButton);  // two files: refused
    Press(*browser, kAdvancedPlayButton);
    boxes_.answerNext(platform::AnswerNo);  // the Zarvel mixer
    Press(*browser, kMixInSoundButton);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "You have selected multiple files - highlight a single file or create "
                           "a list file.",
                           "To play multiple files at once, highlight all Tavi files or all "
                           "Zarvel files.",
                           "Do you want to use the Tavi mixer (hit No for the Zarvel Mixer)?"}));
    ASSERT_EQ(dialogs_.opened.size(), 1u);
    EXPECT_EQ(dialogs_.opened[0].dialog, ToolDialog::ZarvMix);
    EXPECT_EQ(starter_.started().size(), 5u);

    // Find file asks the shell to "find" in the current folder; Help opens tavihlp2.htm#START
    // under HelpBase.
    Press(*browser, kFindFileButton);
    Press(*browser, kHelpButton);
    ASSERT_EQ(shell_.requests().size(), 2u);
    EXPECT_EQ(shell_.requests()[0].verb, "find");
    EXPECT_EQ(shell_.requests()[0].target, dir_.dir().string());
    EXPECT_EQ(shell_.requests()[1].target, launcher_.HelpBase() + "/tavihlp2.htm#START");

    // One Tavi file: Analyze starts the analysis program.
    Select(*browser, {"clip.tav"});
    ASSERT_EQ(browser->fieldText(), "clip.tav");
    Press(*browser, kAnalyzeButton);
    EXPECT_EQ(Started().back(), (Args{"/opt/qel/bin/QELAna.EXE", "clip.tav"}));
    EXPECT_TRUE(browser->isVisible());
}

// The scripted ENOENT makes QELAna fail to start. The error box appears only once events run after
// the press, with the caption "Error".
TEST_F(Browser, StartFailuresAreShownAfterTheAction) {
    auto browser = Open();
    Select(*browser, {"other.tav"});
    starter_.failNext(ENOENT);
    Press(*browser, kAnalyzeButton);
    EXPECT_TRUE(boxes_.shown().empty());  // posted, not shown during the action
    ASSERT_TRUE(Eventually([&] { return boxes_.shown().size() == size_t(1); }));
    EXPECT_EQ(boxes_.shown()[0].text, "Error loading QELAna.");
    EXPECT_EQ(boxes_.shown()[0].caption, "Error");
}

// Alt+Y presses System info and Alt+T opens the TaviComp dialog, so the mnemonics reach the
// panel's buttons.
TEST_F(Browser, MnemonicsPressTheButtons) {
    auto browser = Open();
    browser->activateWindow();
    QTest::keyClick(browser.get(), Qt::Key_Y, Qt::AltModifier);  // S&ystem info
    ASSERT_TRUE(Eventually([&] { return starter_.started().size() == size_t(1); }));
    EXPECT_EQ(Started()[0], (Args{"/opt/qel/bin/QELSIw.EXE", "/#4242"}));
    QTest::keyClick(browser.get(), Qt::Key_T, Qt::AltModifier);  // &Tavi it!
    ASSERT_TRUE(Eventually([&] { return dialogs_.opened.size() == size_t(1); }));
    EXPECT_EQ(dialogs_.opened[0].dialog, ToolDialog::TaviComp);
}

// The inner scope destroys the first browser before its saved placement is read. Changing folder
// updates CurrentFolder and the working directory. Typing the folder name "sub" and pressing Play
// enters it without starting anything.
TEST_F(Browser, FollowsTheFolderAndKeepsThePlacement) {
    {
        auto browser = Open();
        EXPECT_EQ(browser->pos(), QPoint(40, 50));
        browser->setDirectory(QString::fromStdString(dir_.path("sub")));
        ASSERT_TRUE(Eventually([&] { return launcher_.CurrentFolder() == dir_.path("sub"); }));
        EXPECT_EQ(workingDirectory_.changes().back(), dir_.path("sub"));
        // A folder chosen with Play is entered, not played.
        browser->setDirectory(QString::fromStdString(dir_.dir().string()));
        ASSERT_TRUE(Eventually([&] { return launcher_.CurrentFolder() == dir_.dir().string(); }));
        auto *field = browser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("sub"));
        PressPlay(*browser);
        ASSERT_TRUE(Eventually([&] { return launcher_.CurrentFolder() == dir_.path("sub"); }));
        EXPECT_TRUE(browser->isVisible());

        browser->move(70, 80);
        browser->resize(900, 640);
        browser->reject();  // "Close"
        EXPECT_FALSE(browser->isVisible());
    }
    const Placement &saved = launcher_.Settings().placement;
    EXPECT_EQ(saved.x, 70);
    EXPECT_EQ(saved.y, 80);
    EXPECT_EQ(saved.w, 900);
    EXPECT_EQ(saved.h, 640);
    EXPECT_TRUE(starter_.started().empty());

    // A new browser opens where the last one was closed, at the same size and in the last folder.
    BrowserDialog again(launcher_);
    EXPECT_EQ(again.pos(), QPoint(70, 80));
    EXPECT_EQ(again.size(), QSize(900, 640));
    EXPECT_EQ(again.directory().absolutePath().toStdString(), dir_.path("sub"));
}

}  // namespace
}  // namespace qel::launcher::ui
