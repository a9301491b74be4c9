// The tool panel ("QELVID") shown under the browser's file list: the group
// box, the two icon buttons with their captions and the tool buttons, placed
// as the panel's table gives them in dialog units (a quarter of the font's
// average character width across, an eighth of its height down).
#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <map>

namespace qel::launcher::ui {

class ToolPanel : public QWidget {
    Q_OBJECT

public:
    explicit ToolPanel(QWidget *parent = nullptr);

    // The button or group box with this id (nullptr when there is none).
    QWidget *control(int id) const;
    QAbstractButton *button(int id) const;
    // Dialog units in pixels of this panel's font.
    QRect toPixels(int x, int y, int w, int h) const;
    // The narrowest the browser may be: the group box and a margin of four
    // times the gap between the box and the first button.
    int minimumBrowserWidth() const;

signals:
    void commandClicked(int id);

private:
    std::map<int, QWidget *> controls_;
};

}  // namespace qel::launcher::ui
