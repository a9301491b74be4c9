// qelvideo, "QEL Video Tools": the file browser with the tool panel. Its
// arguments (files, or a list file) are acted on once the browser shows.
#include <QApplication>
#include <QGuiApplication>
#include <string>
#include <vector>

#include "model/dialogs/tool_dialog_host.h"
#include "model/launcher.h"
#include "model/selection.h"
#include "model/settings.h"
#include "platform/process.h"
#include "platform/qt_file_chooser.h"
#include "platform/qt_windows.h"
#include "platform/window_handles.h"
#include "platform/working_directory.h"
#include "ui/browser_dialog.h"
#include "ui/dialogs/qt_dialog_runner.h"

namespace {

// Tools report to the launcher's window through its handle; it takes their
// reports and has nothing to do with them.
class QuietReceiver final : public qel::platform::WindowReceiver {
public:
    void receiveData(const qel::platform::CopyDataBlock &) override {}
};

std::string LauncherFolder() {
    std::string folder = qel::platform::currentProgramDirectory();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

bool PreviewAsked() {
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    return held & (Qt::ShiftModifier | Qt::ControlModifier);
}

}  // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);  // takes Qt's own switches out of argv
    QApplication::setApplicationName(QStringLiteral("QEL Video Tools"));
    qel::platform::qt::installQtWindows();
    qel::platform::qt::installQtFileChooser();

    const std::string arguments = qel::launcher::ArgumentTextOf(
        std::vector<std::string>(argv + 1, argv + argc), qel::platform::currentWorkingDirectory());
    qel::launcher::Launcher launcher(LauncherFolder(), arguments, qel::launcher::LoadSettings());
    QuietReceiver receiver;
    const qel::platform::WindowHandle window = qel::platform::registerWindow(&receiver);
    launcher.SetMainWindow(window);
    launcher.SetPreviewRequest(&PreviewAsked);
    {
        qel::launcher::ui::BrowserDialog browser(launcher);
        qel::launcher::ui::QtDialogRunner runner(&browser);
        qel::launcher::dialogs::ToolDialogHost dialogs(runner);
        launcher.SetDialogHost(&dialogs);
        browser.exec();
        launcher.SetDialogHost(nullptr);
    }
    qel::platform::unregisterWindow(window);
    qel::launcher::SaveSettings(launcher.Settings());
    return 0;
}
