/*
 * Runs the launcher's main window as the Qt-drawn QFileDialog with the tool panel added under the
 * file list. Panel clicks, Play and the start-up actions all go to the Launcher with the file-name
 * field's text. Errors they post are shown through finishAction after they return. Changes of the
 * shown folder are copied into the launcher. The window's placement is taken from the settings
 * when the window is built and stored back when it closes.
 */
#include "browser_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLineEdit>
#include <QTimer>

#include "icons.h"
#include "model/file_choosers.h"
#include "platform/qt_file_types.h"

namespace qel::launcher::ui {

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

BrowserDialog::BrowserDialog(Launcher &launcher, QWidget *parent)
    : QFileDialog(parent), launcher_(launcher) {
    // The widget-based dialog is needed: it alone has the grid layout and the "fileNameEdit" field
    // that this class reaches into.
    setOption(QFileDialog::DontUseNativeDialog);
    setWindowTitle(Text(kLauncherTitle));
    setWindowIcon(IconNamed("QELVID"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFiles);
    setOption(QFileDialog::ReadOnly, false);
    setLabelText(QFileDialog::Accept, QStringLiteral("&Play"));
    setLabelText(QFileDialog::Reject, QStringLiteral("Close"));
    qel::platform::qt::applyFileTypes(*this, BrowserFileTypes(), kMediaFiles);

    const QString folder = QFile::decodeName(launcher_.CurrentFolder().c_str());
    // A stored folder that no longer exists is ignored, and the dialog keeps its own start folder.
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) setDirectory(folder);

    panel_ = new ToolPanel(this);
    // The panel becomes a new last row spanning every column; without a grid layout it is not
    // added at all.
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(panel_, grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignLeft);
    setMinimumWidth(panel_->minimumBrowserWidth());
    connect(panel_, &ToolPanel::commandClicked, this, &BrowserDialog::runCommand);

    // Entering a folder by double-click or "up" gives directoryEntered; going
    // back, typing a folder or setDirectory only change the model's root.
    connect(this, &QFileDialog::directoryEntered, this, &BrowserDialog::followFolder);
    if (auto *model = findChild<QFileSystemModel *>())
        connect(model, &QFileSystemModel::rootPathChanged, this, &BrowserDialog::followFolder);
    // setDirectory ran before the connections existed, so the launcher's folder is set by hand
    // once here.
    followFolder(directory().absolutePath());
    restorePlacement();
}

std::string BrowserDialog::fieldText() const {
    const auto *field = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    // encodeName gives the local 8-bit file-name bytes that the launcher's path code reads; with
    // no field the text is empty.
    return field ? QFile::encodeName(field->text()).toStdString() : std::string();
}

void BrowserDialog::runCommand(int id) {
    finishAction(launcher_.RunPanelCommand(id, fieldText()));
}

void BrowserDialog::play() {
    launcher_.Play(fieldText());
    finishAction(Outcome::Stay);
}

void BrowserDialog::accept() {
    // A folder is entered as the dialog always does; files are played and
    // the browser stays open.
    const QStringList chosen = selectedFiles();
    // A single chosen folder goes to the base class, which enters it instead of closing the
    // dialog.
    if (chosen.size() == 1 && QFileInfo(chosen.front()).isDir()) {
        QFileDialog::accept();
        return;
    }
    if (fieldText().empty()) return;
    // Play is queued so it runs after accept returns; QFileDialog::accept is not called, so the
    // dialog stays open.
    QMetaObject::invokeMethod(this, &BrowserDialog::play, Qt::QueuedConnection);
}

void BrowserDialog::done(int result) {
    // Placement is saved before the base class hides the window, while its geometry is still
    // current.
    savePlacement();
    QFileDialog::done(result);
}

void BrowserDialog::showEvent(QShowEvent *event) {
    QFileDialog::showEvent(event);
    // showEvent runs on every show; the flag keeps the start-up actions to the first one.
    if (shown_) return;
    shown_ = true;
    // Both actions are queued in this order, so the command-line argument is handled before the
    // version reminder.
    if (!launcher_.ArgumentText().empty())
        QMetaObject::invokeMethod(
            this,
            [this] {
                launcher_.CommandLineArgument();
                finishAction(Outcome::Stay);
            },
            Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        this, [this] { finishAction(launcher_.VersionReminder(Today())); }, Qt::QueuedConnection);
}

void BrowserDialog::followFolder(const QString &folder) {
    if (folder.isEmpty()) return;
    launcher_.SetCurrentFolder(QFile::encodeName(QDir::cleanPath(folder)).toStdString());
}

void BrowserDialog::restorePlacement() {
    const Placement &p = launcher_.Settings().placement;
    move(p.x, p.y);
    // Width and height of 0 mean no size was stored, so the size is set only when both are
    // non-zero, and the width never goes below the panel's minimum.
    if (p.w != 0 && p.h != 0) resize(std::max(p.w, minimumWidth()), p.h);
}

void BrowserDialog::savePlacement() {
    // When minimized or maximized, the normal-state geometry is stored, if Qt has a valid one.
    if (isMinimized() || isMaximized()) {
        const QRect normal = normalGeometry();
        if (normal.isValid()) {
            launcher_.Settings().placement = {normal.x(), normal.y(), normal.width(),
                                              normal.height()};
            return;
        }
    }
    launcher_.Settings().placement = {x(), y(), width(), height()};
}

void BrowserDialog::finishAction(Outcome outcome) {
    QMetaObject::invokeMethod(
        this, [this] { launcher_.ShowPostedErrors(); }, Qt::QueuedConnection);
    // The close waits 250 ms and uses reject, which goes through done and so saves the placement.
    if (outcome == Outcome::CloseBrowser) QTimer::singleShot(250, this, &QDialog::reject);
}

}  // namespace qel::launcher::ui
