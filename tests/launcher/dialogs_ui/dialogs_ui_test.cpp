// The dialogs as windows, offscreen: every dialog opens from its entry with
// its controls inside its frame (a screenshot of each is written to
// test-output/), and clicks, typing, menus and keys reach the models.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <type_traits>

#include "../model/fixture.h"
#include "model/dialogs/dialog_layouts.h"
#include "model/dialogs/tool_dialog_host.h"
#include "model/panel.h"
#include "ui/dialogs/qt_dialog_runner.h"

namespace qel::launcher::ui {
namespace {

using Args = std::vector<std::string>;

// Runs the real Qt dialog windows offscreen and checks them from a hook that fires once a dialog
// shows. App makes one QApplication for the whole process and picks the offscreen platform unless
// QT_QPA_PLATFORM is already set. DialogWindows wires a QtDialogRunner into a ToolDialogHost,
// hands the host to the launcher, and creates the sample files. Each test sets its work with
// WhenShown, then opens a dialog through host_.Open or a panel command. The work must close the
// dialog itself, and the test checks the launcher's records afterwards. ExpectControlsInside and
// ExpectControlsApart compare each shown dialog's widgets with the model's template and with one
// another.
QApplication &App() {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps a reference to argc and the argv strings, so they are static and outlive
    // the application.
    static int argc = 1;
    static char name[] = "launcher_dialogs_ui_test";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);  // lives until the end
    return *app;
}

class DialogWindows : public testing::LauncherTest {
protected:
    DialogWindows() {
        // App comes first so that a QApplication exists before any widget is built.
        App();
        launcher_.SetDialogHost(&host_);
        File("clip.avi");
        Tavi("clip.tav");
        Zarvel("old.zrv");
        File("sound.wav");
        // movie.lst has two CR LF lines, which the list-editor test selects and edits.
        File("movie.lst", "intro.tav /S10\r\nclip.avi /s5 /l2\r\n");
    }

    // Runs work on the dialog once it shows; the dialog must be closed by it.
    void WhenShown(std::function<void(DialogView &)> work) {
        // The hook clears itself before running the work, so a later dialog does not run it again.
        // The work is copied first because clearing the hook destroys the lambda that holds it.
        runner_.SetShownHook([this, work](DialogView &view) {
            const auto job = work;
            runner_.SetShownHook(nullptr);
            job(view);
        });
    }

    // A click where a user clicks a check box or option: on its mark.
    static void ClickMark(QAbstractButton *button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    template <class W>
    static W *Control(DialogView &view, int id) {
        // qobject_cast gives null for a missing widget or one of another type, so the test fails
        // with the id and null is returned.
        W *widget = qobject_cast<W *>(view.control(id));
        EXPECT_TRUE(widget) << id;
        return widget;
    }

    QtDialogRunner runner_{nullptr};
    // host_ is declared after runner_ so that the runner exists when the host is built from it.
    dialogs::ToolDialogHost host_{runner_};
};

// Every control of the template has its widget, inside the dialog's frame.
void ExpectControlsInside(DialogView &view) {
    const dialogs::DialogLayout &layout = view.model().Layout();
    const QRect inside = view.rect();
    auto check = [&](int id) {
        QWidget *widget = view.control(id);
        ASSERT_TRUE(widget) << layout.templateName << " " << id;
        // A hidden control may sit anywhere, so only the shown ones are placed.
        if (widget->isHidden()) return;
        // The widget's origin is mapped into the view, so the rectangle compares with view.rect(),
        // which starts at 0,0.
        const QRect at(widget->mapTo(&view, QPoint(0, 0)), widget->size());
        EXPECT_TRUE(inside.contains(at)) << layout.templateName << " " << id;
    };
    dialogs::ForEachControl(layout.rows, [&](const dialogs::ControlSpec &entry) {
        // Layout rows are checked only for entries with a nonzero id; buttons and icons are all
        // checked.
        if (entry.id != 0) check(entry.id);
    });
    for (const auto &button : layout.buttons) check(button.id);
    for (const auto &[id, icon] : layout.icons) check(id);
}

// No two of the controls a user sees (captions among them) share a pixel,
// and no caption is cut short.
void ExpectControlsApart(DialogView &view) {
    // The null pointer only carries the widget type, so one body serves both QLabel and
    // QAbstractButton.
    const auto whole = [&](auto *kind) {
        using Kind = std::remove_pointer_t<decltype(kind)>;
        for (Kind *widget : view.findChildren<Kind *>()) {
            // isVisibleTo the view skips controls that the model hides while the dialog itself is
            // shown.
            if (!widget->isVisibleTo(&view)) continue;
            // A push button's hint asks for more than its text needs.
            const int needs = qobject_cast<QPushButton *>(widget)
                                  ? widget->fontMetrics().horizontalAdvance(
                                        QString(widget->text()).remove(QLatin1Char('&'))) +
                                        4
                                  : widget->sizeHint().width();
            // For example, a button "&Tavi" needs the width of "Tavi" plus 4 pixels; any other
            // widget needs its size-hint width.
            EXPECT_GE(widget->width(), needs)
                << view.objectName().toStdString() << ": " << widget->text().toStdString();
        }
    };
    whole(static_cast<QLabel *>(nullptr));
    whole(static_cast<QAbstractButton *>(nullptr));

    std::vector<std::pair<QWidget *, QRect>> shown;
    const auto collect = [&](auto *kind) {
        using Kind = std::remove_pointer_t<decltype(kind)>;
        for (Kind *widget : view.findChildren<Kind *>()) {
            if (widget->isVisibleTo(&view))
                shown.emplace_back(widget,
                                   QRect(widget->mapTo(&view, QPoint(0, 0)), widget->size()));
        }
    };
    collect(static_cast<QLabel *>(nullptr));
    collect(static_cast<QAbstractButton *>(nullptr));
    collect(static_cast<QLineEdit *>(nullptr));
    collect(static_cast<QComboBox *>(nullptr));
    collect(static_cast<QListWidget *>(nullptr));
    collect(static_cast<QPlainTextEdit *>(nullptr));
    // Each pair is compared once, i before j, so n widgets give n(n-1)/2 checks, and a failure
    // names both widgets.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i].second.intersects(shown[j].second))
                << view.objectName().toStdString() << ": "
                << shown[i].first->objectName().toStdString() << " "
                << shown[i].first->metaObject()->className() << " and "
                << shown[j].first->objectName().toStdString() << " "
                << shown[j].first->metaObject()->className();
}

TEST_F(DialogWindows, EveryDialogOpensFromItsEntryAndIsPhotographed) {
    const struct {
        DialogRequest request;
        const char *title;
    } cases[] = {
        {{ToolDialog::TaviComp, "clip.avi"}, "Tavi Compressor - clip.avi ..."},
        {{ToolDialog::ZrvComp, "clip.avi"}, "Zarvel Compressor - clip.avi ..."},
        {{ToolDialog::TaviMix, "\"sound.wav\" \"clip.tav\""}, "Tavi Audio Mixer - clip.tav ..."},
        {{ToolDialog::ZarvMix, "\"old.zrv\" \"sound.wav\""}, "Zarvel Audio Mixer - old.zrv ..."},
        {{ToolDialog::TaviConv, "clip.avi"}, "Tavi Converter - clip.avi ..."},
        {{ToolDialog::TaviPlay, "\"clip.tav\""}, "Tavi Player - \"clip.tav\" ..."},
        {{ToolDialog::ZrvPlay, "\"old.zrv\""}, "Zarvel Player - \"old.zrv\" ..."},
        {{ToolDialog::Qel2Exe, "\"old.zrv\"", ProbeResult::ZarvelVideo, "/s"},
         "QEL Video to EXE Compiler..."},
        {{ToolDialog::ListFile, "movie.lst"}, "List file editor - movie.lst"},
    };
    // As on a first run: every tool's default string.
    for (size_t key = 0; key < kSwitchKeyCount; ++key)
        launcher_.Switches(SwitchKey(key)) = InfoOf(SwitchKey(key)).defaultValue;
    // QEL_BINARY_DIR is a compile-time string joined to the literal.
    const QString folder = QStringLiteral(QEL_BINARY_DIR "/test-output");
    QDir().mkpath(folder);
    for (const auto &c : cases) {
        bool shown = false;
        WhenShown([&](DialogView &view) {
            shown = true;
            EXPECT_TRUE(view.isVisible());
            EXPECT_TRUE(view.isModal());
            EXPECT_EQ(view.windowTitle().toStdString(), c.title);
            // A shown dialog gives its model a nonzero window handle.
            EXPECT_NE(view.model().Window(), 0u);
            // The window may be larger than its template but not smaller.
            EXPECT_GE(view.width(), view.templateSize().width());
            EXPECT_GE(view.height(), view.templateSize().height());
            ExpectControlsInside(view);
            ExpectControlsApart(view);
            const QString shot =
                folder + QStringLiteral("/launcher-dialog-%1.png")
                             .arg(QString::fromStdString(view.objectName().toStdString()));
            EXPECT_TRUE(view.grab().save(shot));
            // Cancel from inside the hook closes the modal dialog so that host_.Open can return.
            view.press(dialogs::kCancel);
        });
        host_.Open(launcher_, c.request);
        EXPECT_TRUE(shown) << c.title;
        // Once the dialog is closed, the runner has no dialog on top.
        EXPECT_FALSE(runner_.Top());
    }
    EXPECT_TRUE(boxes_.shown().empty());
    // Opening and cancelling every dialog shows no box and starts no tool.
    EXPECT_TRUE(starter_.started().empty());
}

TEST_F(DialogWindows, ClicksAndTypingReachTheCompressorAndOkStartsIt) {
    WhenShown([&](DialogView &view) {
        auto *audio = Control<QCheckBox>(view, 587);
        auto *level = Control<QLineEdit>(view, 511);
        EXPECT_TRUE(level->isEnabled());
        ClickMark(audio);
        EXPECT_FALSE(level->isEnabled());
        // The model sees the click at once, and unchecking the box disables the level field.
        EXPECT_FALSE(view.model().Controls().IsOn(587));

        auto *percent = Control<QRadioButton>(view, 504);
        ClickMark(percent);
        EXPECT_TRUE(Control<QLineEdit>(view, 507)->isEnabled());
        EXPECT_FALSE(Control<QLineEdit>(view, 506)->isEnabled());
        // The two options exclude each other, and each one enables its own field.
        EXPECT_FALSE(Control<QRadioButton>(view, 503)->isChecked());
        ClickMark(percent);  // a second click keeps it chosen
        EXPECT_TRUE(percent->isChecked());
        // The typed 60 appears as /d60 in the command started below.
        QTest::keyClicks(Control<QLineEdit>(view, 507), "60");

        // Numbers only in a number field.
        auto *preview = Control<QLineEdit>(view, 508);
        preview->clear();
        QTest::keyClicks(preview, "1x2");
        // The x is dropped as it is typed, and the model holds "12".
        EXPECT_EQ(view.model().Controls().Text(508), "12");

        auto *output = Control<QLineEdit>(view, 500);
        output->selectAll();
        QTest::keyClick(output, Qt::Key_Delete);
        EXPECT_EQ(view.model().Controls().Text(500), "");
        Control<QPushButton>(view, dialogs::kOk)->click();  // refused: no output
        // The refused OK leaves the window open.
        EXPECT_TRUE(view.isVisible());
        QTest::keyClicks(output, "out");
        QTest::keyClick(&view, Qt::Key_Return);  // the default button, "&Tavi"
    });
    launcher_.RunPanelCommand(kTaviCompressorButton, "clip.avi");
    // The refused OK showed one box. Return then started Tavi.EXE with "out" given .tav, the typed
    // 60 and 12, and the window tag last.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"No output filename chosen."}));
    EXPECT_EQ(Started(), (std::vector<Args>{{"/opt/qel/bin/Tavi.EXE", "clip.avi", "out.tav", "/d60",
                                             "/m3.0", "/l-1", "/p12", "/n8", "/g3", "/#4242"}}));

    // Escape is Cancel, which keeps what was changed.
    WhenShown([&](DialogView &view) {
        EXPECT_FALSE(Control<QCheckBox>(view, 587)->isChecked());
        ClickMark(Control<QCheckBox>(view, 502));
        QTest::keyClick(&view, Qt::Key_Escape);
    });
    launcher_.RunPanelCommand(kTaviCompressorButton, "clip.avi");
    // The run's switches are kept, with /o added by the check clicked before Escape, and nothing
    // more is started.
    EXPECT_EQ(launcher_.Switches(SwitchKey::TaviComp), " /d60 /m3.0 /o /l-1 /p12 /n8 /g3");
    EXPECT_EQ(starter_.started().size(), 1u);
}

TEST_F(DialogWindows, TheOutputTypeMenuOpensAtTheButtonAndSetsTheType) {
    // A stored /z is read when the dialog opens; after the WAV choice and Cancel, the string is "
    // /z /v".
    launcher_.Switches(SwitchKey::TaviConv) = "/z";
    QPoint menuAt, expectedAt;
    QStringList entries;
    QString checked;
    WhenShown([&](DialogView &view) {
        QWidget *button = view.control(502);
        // The menu is expected 16 pixels right of and 16 above the button's origin, in screen
        // coordinates.
        expectedAt = button->mapToGlobal(QPoint(16, -16));
        // The timer is queued before click() and fires while the menu that the click opens is on
        // screen; click() returns only after the menu is closed.
        QTimer::singleShot(0, [&] {
            QMenu *menu = nullptr;
            // The last visible QMenu among the view's children is taken.
            for (QMenu *candidate : view.findChildren<QMenu *>())
                if (candidate->isVisible()) menu = candidate;
            ASSERT_TRUE(menu);
            menuAt = menu->pos();
            // The platform keeps a menu on the screen.
            const QRect screen = menu->screen()->availableGeometry();
            // For example, if the screen's right edge is at 1023 and the menu is 200 wide, any x
            // past 824 is pulled back to 824.
            expectedAt.setX(std::min(expectedAt.x(), screen.right() + 1 - menu->width()));
            for (QAction *action : menu->actions()) {
                entries << action->text();
                if (action->isChecked()) checked = action->text();
            }
            menu->setActiveAction(menu->actions().at(2));  // "WAV file"
            QTest::keyClick(menu, Qt::Key_Return);
        });
        qobject_cast<QPushButton *>(button)->click();
        // The WAV choice renames the output to clip.wav, turns off 504 with its field, checks 551
        // and shows group 552.
        EXPECT_EQ(Control<QLineEdit>(view, 500)->text(), "clip.wav");
        EXPECT_FALSE(Control<QCheckBox>(view, 504)->isChecked());
        EXPECT_FALSE(Control<QLineEdit>(view, 507)->isEnabled());
        EXPECT_TRUE(Control<QCheckBox>(view, 551)->isChecked());
        EXPECT_FALSE(Control<QGroupBox>(view, 552)->isHidden());
        view.press(dialogs::kCancel);
    });
    launcher_.RunPanelCommand(kConvertButton, "clip.avi");
    // The menu has eleven entries, and the one checked on opening is "Default".
    EXPECT_EQ(entries.size(), 11);
    EXPECT_EQ(checked, "Default");
    EXPECT_EQ(menuAt, expectedAt);
    // The host's run memory keeps the chosen menu index 2 after the dialog closes.
    EXPECT_EQ(host_.Memory().converterOutputType, 2);
    EXPECT_EQ(launcher_.Switches(SwitchKey::TaviConv), " /z /v");
}

TEST_F(DialogWindows, ThePlayersComboAndTheEditorsListAnswerTheUser) {
    WhenShown([&](DialogView &view) {
        auto *fullScreen = Control<QComboBox>(view, 509);
        auto *depth = Control<QComboBox>(view, 510);
        EXPECT_EQ(fullScreen->count(), 14);
        EXPECT_FALSE(depth->isEnabled());
        fullScreen->setCurrentIndex(8);
        // setCurrentIndex alone does not emit activated, so the test emits it as a user's choice
        // would.
        emit fullScreen->activated(8);
        EXPECT_TRUE(depth->isEnabled());
        depth->setCurrentIndex(2);
        emit depth->activated(2);
        Control<QPushButton>(view, dialogs::kOk)->click();  // Play: stays open
        EXPECT_TRUE(view.isVisible());
        view.press(dialogs::kCancel);
    });
    launcher_.RunPanelCommand(kAdvancedPlayButton, "clip.tav");
    // Index 8 and index 2 give /d208, as in the player model's table.
    EXPECT_EQ(Started(),
              (std::vector<Args>{{"/opt/qel/bin/TaviPlay.exe", "clip.tav", "/d208", "/#4242"}}));

    WhenShown([&](DialogView &view) {
        auto *list = Control<QListWidget>(view, 300);
        ASSERT_EQ(list->count(), 2);
        // The first line is selected on opening, and its switches fill the fields.
        EXPECT_EQ(list->currentRow(), 0);
        list->setCurrentRow(1);
        auto *start = Control<QLineEdit>(view, 500);
        // Selecting the second line fills the start field from its /s5.
        EXPECT_EQ(start->text(), "5");
        QTest::keyClicks(start, "0");
        // Typing 0 after 5 gives 50, and the line is rewritten at once with capital switches.
        EXPECT_EQ(list->item(1)->text(), "clip.avi /S50 /L2");
        Control<QPushButton>(view, 605)->click();  // Move up
        EXPECT_EQ(list->item(0)->text(), "clip.avi /S50 /L2");
        EXPECT_EQ(list->currentRow(), 0);
        // The list was changed, so OK asks to save it; No closes without writing.
        boxes_.answerNext(platform::AnswerNo);
        view.press(dialogs::kOk);
    });
    launcher_.RunPanelCommand(kListFilesButton, "movie.lst");
    EXPECT_EQ(Boxes().back(), "You have changed this list file, would you like to save it?");
}

}  // namespace
}  // namespace qel::launcher::ui
