// The Qt file choosers offscreen: the request's folder, file types (matched
// without regard to case), name and default extension, and the answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "../../support/scratch_dir.h"
#include "platform/file_chooser.h"
#include "platform/qt_file_chooser.h"
#include "platform/qt_file_types.h"

namespace qel::platform {
namespace {

// The same one-time offscreen application setup as the launcher's UI tests.
QApplication &App() {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "platform_file_chooser_qt_test";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);  // lives until the end
    return *app;
}

class QtChooser : public ::testing::Test {
protected:
    // Installs the Qt chooser so chooseFiles shows a QFileDialog, and writes files whose
    // extensions differ in case; the destructor installs null so no test leaves its chooser
    // behind.
    QtChooser() {
        App();
        qt::installQtFileChooser();
        for (const char *name : {"clip.tav", "LOUD.TAV", "song.Wav", "notes.txt"})
            qel::test::writeBytes(dir_.path(name), "x");
    }
    ~QtChooser() override { installFileChooser(nullptr); }

    // Answers the chooser once it shows: act gets the dialog and decides.
    std::vector<std::string> ChooseWith(const FileChooserRequest &request,
                                        std::function<void(QFileDialog &)> act) {
        // chooseFiles blocks in the dialog's modal loop, so the answer is queued to run once that
        // loop handles events, after the dialog becomes the active modal widget. The ASSERT
        // returns only from this lambda.
        QTimer::singleShot(0, [act] {
            QFileDialog *dialog = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                return dialog != nullptr;
            }));
            act(*dialog);
            // An answer that did not end the dialog fails the test instead of hanging it.
            QTimer::singleShot(3000, dialog, [dialog] {
                ADD_FAILURE() << "the chooser was still open";
                dialog->reject();
            });
        });
        return chooseFiles(request);
    }

    // Selects the named files in the dialog's list, as clicks would.
    static void Select(QFileDialog &dialog, const QStringList &names) {
        auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        view->setFocus();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
            const QModelIndex index = view->model()->index(row, 0, root);
            if (names.contains(index.data().toString()))
                view->selectionModel()->select(
                    index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // The names the dialog lists once its folder is read.
    static QStringList Listed(QFileDialog &dialog) {
        // Waits for the model to read the folder, then 50 ms more for the filtered view to settle.
        // The sort is case-sensitive, so "LOUD.TAV" comes before "clip.tav".
        auto *model = dialog.findChild<QFileSystemModel *>();
        const QModelIndex root = model->index(dialog.directory().absolutePath());
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) > 0; }));
        QTest::qWait(50);
        auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        QStringList names;
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        names.sort();
        return names;
    }

    qel::test::ScratchDir dir_;
};

// typeIndex 1 makes the first type, "Tavi files", the one shown first. The trailing ";" and the
// blank after it are both accepted, and "*.tav" also matches LOUD.TAV.
TEST_F(QtChooser, OpenShowsTheRowsFilesWithoutRegardToCase) {
    FileChooserRequest request;
    request.mode = FileChooserRequest::Mode::OpenMultiple;
    request.title = "Choose the files to add...";
    request.types = {{"Tavi files (*.tav)", "*.tav;"},
                     {"All sound files", "*.wav; *.tav"},
                     {"All files (*.*)", "*.*"}};
    request.typeIndex = 1;
    request.folder = dir_.dir().string();
    QStringList tavi, sound, all;
    const auto chosen = ChooseWith(request, [&](QFileDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Choose the files to add...");
        tavi = Listed(dialog);
        // selectNameFilter alone does not emit filterSelected, so the test emits it as a user's
        // pick would.
        dialog.selectNameFilter("All sound files");
        emit dialog.filterSelected("All sound files");
        sound = Listed(dialog);
        dialog.selectNameFilter("All files (*.*)");
        emit dialog.filterSelected("All files (*.*)");
        all = Listed(dialog);
        dialog.selectNameFilter("Tavi files (*.tav)");
        emit dialog.filterSelected("Tavi files (*.tav)");
        Listed(dialog);
        Select(dialog, {"clip.tav", "LOUD.TAV"});
        static_cast<QDialog &>(dialog).accept();
    });
    EXPECT_EQ(tavi, (QStringList{"LOUD.TAV", "clip.tav"}));
    EXPECT_EQ(sound, (QStringList{"LOUD.TAV", "clip.tav", "song.Wav"}));
    EXPECT_EQ(all, (QStringList{"LOUD.TAV", "clip.tav", "notes.txt", "song.Wav"}));
    // The chosen paths are sorted because their order is not fixed.
    std::vector<std::string> sorted = chosen;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{dir_.path("LOUD.TAV"), dir_.path("clip.tav")}));
}

// The field shows request.name. Typing "my list" without an extension returns "my list.lst" in the
// requested folder, and Cancel returns an empty list.
TEST_F(QtChooser, SaveAddsTheDefaultExtensionAndCancelGivesNothing) {
    FileChooserRequest request;
    request.mode = FileChooserRequest::Mode::Save;
    request.types = {{"List files (*.lst)", "*.lst;*.list"}, {"All files (*.*)", "*.*"}};
    request.folder = dir_.dir().string();
    request.name = "untitled.lst";
    request.defaultExtension = "lst";
    std::string shown;
    auto chosen = ChooseWith(request, [&](QFileDialog &dialog) {
        auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        shown = field->text().toStdString();
        field->setText(QStringLiteral("my list"));
        static_cast<QDialog &>(dialog).accept();
    });
    EXPECT_EQ(shown, "untitled.lst");
    EXPECT_EQ(chosen, (std::vector<std::string>{dir_.path("my list.lst")}));

    chosen = ChooseWith(request, [](QFileDialog &dialog) { dialog.reject(); });
    EXPECT_TRUE(chosen.empty());
}

// Each letter becomes a bracket class of both cases and digits stay as they are; "*.*" becomes
// "*", and the blank after ";" is dropped.
TEST(CaseBlindPatterns, LettersMatchEitherCase) {
    EXPECT_EQ(qt::caseBlindPatterns("*.tav;*.Mp3; *.*"),
              (QStringList{"*.[tT][aA][vV]", "*.[mM][pP]3", "*"}));
}

}  // namespace
}  // namespace qel::platform
