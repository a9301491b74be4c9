/*
 * Builds the fixed-size tool panel from PanelControls(), placing each control absolutely at its
 * table rectangle converted from dialog units with the panel's font. Controls with ids are
 * registered for lookup, and every push button emits commandClicked with its id. Labels record the
 * id of the button they caption; once all controls exist they are bound to it, so a caption's
 * mnemonic presses that button.
 */
#include "tool_panel.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "dialogs/dialog_units.h"
#include "icons.h"
#include "model/panel.h"

namespace qel::launcher::ui {

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The caption without its mnemonic mark ("&Tavi" gives "Tavi").
QString PlainCaption(std::string_view caption) {
    return Text(caption).remove(QLatin1Char('&'));
}

}  // namespace

ToolPanel::ToolPanel(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("toolPanel"));
    // Keyed by buddy id and bound after the loop, since a caption's button may come later in the
    // table; two labels with the same buddy leave only the last.
    std::map<int, QLabel *> labelsFor;
    for (const PanelControl &c : PanelControls()) {
        QWidget *widget = nullptr;
        switch (c.kind) {
            case ControlKind::GroupBox:
                widget = new QGroupBox(Text(c.caption), this);
                break;
            case ControlKind::Label: {
                auto *label = new QLabel(Text(c.caption), this);
                label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
                labelsFor[c.buddy] = label;
                widget = label;
                break;
            }
            case ControlKind::IconButton: {
                auto *button = new QPushButton(this);
                button->setIcon(IconNamed(c.icon));
                button->setIconSize(QSize(32, 32));
                button->setAccessibleName(PlainCaption(c.caption));
                // A caption "&Tavi" gives the tooltip "Tavi it!".
                button->setToolTip(PlainCaption(c.caption) + QStringLiteral(" it!"));
                widget = button;
                break;
            }
            case ControlKind::Button:
                widget = new QPushButton(Text(c.caption), this);
                break;
        }
        widget->setGeometry(toPixels(c.rect.x, c.rect.y, c.rect.w, c.rect.h));
        if (c.id != 0) {
            widget->setObjectName(QStringLiteral("control%1").arg(c.id));
            controls_[c.id] = widget;
        }
        // Any push button, including one with id 0, gets this connection.
        if (auto *button = qobject_cast<QPushButton *>(widget)) {
            button->setAutoDefault(false);
            const int id = c.id;
            connect(button, &QPushButton::clicked, this, [this, id] { emit commandClicked(id); });
        }
    }
    // A caption's mnemonic presses the button above it.
    for (const auto &[id, label] : labelsFor) label->setBuddy(button(id));
    // The panel's size is the table's panel rectangle in pixels of this font.
    const QRect size = toPixels(0, 0, kPanelRect.w, kPanelRect.h);
    setFixedSize(size.size());
}

QWidget *ToolPanel::control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

QAbstractButton *ToolPanel::button(int id) const {
    return qobject_cast<QAbstractButton *>(control(id));
}

QRect ToolPanel::toPixels(int x, int y, int w, int h) const {
    return DialogUnitsToPixels(font(), x, y, w, h);
}

int ToolPanel::minimumBrowserWidth() const {
    const QWidget *box = control(kGroupBox);
    const QWidget *first = control(kTaviCompressorButton);
    // Both controls must be in the table; with the box at x 10 and width 300 and the first button
    // at x 18, this gives 300 + 4 * 8 = 332.
    return box->width() + 4 * (first->x() - box->x());
}

}  // namespace qel::launcher::ui
