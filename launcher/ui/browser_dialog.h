// The browser: the toolkit's own (not the desktop's) file dialog in
// multiple-selection mode, with the tool panel under the list of files. Its
// OK and Cancel buttons read "&Play" and "Close"; Play never closes it. It
// follows the folder shown into the launcher's CurrentFolder, restores and
// saves the window's placement, and shows the errors an action posts once
// the action has returned.
#pragma once

#include <QFileDialog>
#include <string>

#include "model/launcher.h"
#include "tool_panel.h"

namespace qel::launcher::ui {

class BrowserDialog : public QFileDialog {
    Q_OBJECT

public:
    explicit BrowserDialog(Launcher &launcher, QWidget *parent = nullptr);

    ToolPanel &panel() const { return *panel_; }
    // The file-name field as the actions read it.
    std::string fieldText() const;

public slots:
    // Runs the panel command with this id on the field's text.
    void runCommand(int id);
    // Play on the field's text (what Play and a double-click post).
    void play();

protected:
    void accept() override;
    void done(int result) override;
    void showEvent(QShowEvent *event) override;

private:
    void followFolder(const QString &folder);
    void restorePlacement();
    void savePlacement();
    // After an action: posted errors are shown once control is back in the
    // event loop; a version check closes the browser after 250 ms.
    void finishAction(Outcome outcome);

    Launcher &launcher_;
    ToolPanel *panel_ = nullptr;
    bool shown_ = false;
};

}  // namespace qel::launcher::ui
