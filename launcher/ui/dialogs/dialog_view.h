// The window of a dialog model: built from the model's template (boxes of
// rows on the left, the icon and the push buttons down the right side, sizes
// from dialog units), it reports what the user does to the model and then
// shows the model's state again. A button that the model says closes the
// dialog ends it; Escape and the window's close command are the Cancel
// button.
#pragma once

#include <QDialog>
#include <map>

#include "model/dialogs/dialog_model.h"

class QGridLayout;

namespace qel::launcher::ui {

class DialogView : public QDialog {
    Q_OBJECT

public:
    explicit DialogView(dialogs::DialogModel &model, QWidget *parent = nullptr);

    dialogs::DialogModel &model() const { return model_; }
    // The widget of a control, push button or icon (nullptr when there is none).
    QWidget *control(int id) const;
    // The size the template asks for, in pixels of this dialog's font.
    QSize templateSize() const;

public slots:
    // Presses a push button as a click on it does.
    void press(int id);
    // Shows the model's state.
    void refresh();

protected:
    void reject() override;

private:
    QWidget *build(const dialogs::ControlSpec &entry);
    void buildRows(QGridLayout *grid, const std::vector<std::vector<dialogs::ControlSpec>> &rows);
    void connectControl(const dialogs::ControlSpec &entry, QWidget *widget);
    void finish(dialogs::Close close);

    dialogs::DialogModel &model_;
    std::map<int, QWidget *> controls_;
    bool refreshing_ = false;
};

}  // namespace qel::launcher::ui
