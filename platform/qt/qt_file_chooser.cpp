/*
 * Implements the file chooser with Qt's own modal QFileDialog and returns the chosen paths in the
 * local 8-bit file-name encoding. Nothing is returned when there is no QApplication, when the call
 * comes from a thread other than the GUI thread, or when the dialog is cancelled, so callers
 * cannot tell these cases apart. installQtFileChooser installs a single instance for the whole
 * process.
 */
#include "platform/qt_file_chooser.h"

#include <QApplication>
#include <QFile>
#include <QThread>

#include "platform/qt_file_types.h"
#include "qt_text.h"

namespace qel::platform::qt {

namespace {

class QtFileChooser final : public FileChooser {
public:
    std::vector<std::string> choose(const FileChooserRequest &request) override {
        auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        if (!app || QThread::currentThread() != app->thread()) return {};
        QFileDialog dialog(QApplication::activeWindow(), fromUtf8(request.title),
                           QFile::decodeName(request.folder.c_str()));
        // applyFileTypes looks up the dialog's QFileSystemModel child, and that child exists only
        // in Qt's own dialog.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const bool save = request.mode == FileChooserRequest::Mode::Save;
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Save accepts any name; Open accepts one existing file, or several for OpenMultiple.
        dialog.setFileMode(save ? QFileDialog::AnyFile
                           : request.mode == FileChooserRequest::Mode::OpenMultiple
                               ? QFileDialog::ExistingFiles
                               : QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        applyFileTypes(dialog, request.types, request.typeIndex);
        // Qt appends this suffix when the typed name has none.
        dialog.setDefaultSuffix(fromUtf8(request.defaultExtension));
        if (!request.name.empty()) dialog.selectFile(QFile::decodeName(request.name.c_str()));
        if (dialog.exec() != QDialog::Accepted) return {};
        std::vector<std::string> chosen;
        // encodeName reverses the decodeName used on the inputs, so paths come back in the same
        // 8-bit form.
        for (const QString &file : dialog.selectedFiles())
            chosen.push_back(QFile::encodeName(file).toStdString());
        return chosen;
    }
};

}  // namespace

void installQtFileChooser() {
    // Never deleted, so the installed pointer stays valid for the whole process.
    static auto *chooser = new QtFileChooser;  // in use until the very end
    installFileChooser(chooser);
}

}  // namespace qel::platform::qt
