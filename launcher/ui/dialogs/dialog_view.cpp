/*
 * Builds a modal QDialog from a DialogModel's layout: rows of controls in nested box and grid
 * layouts on the left, icons and push buttons on the right. Each control with a nonzero id is kept
 * in controls_ and wired so that what the user does reaches the model (Click, Edit, Choose or
 * Press), after which refresh rewrites every widget from model_.Controls(). Fields, combos and
 * checks listen to signals that programmatic changes don't emit, while text boxes and lists check
 * refreshing_, so refresh never feeds its own updates back to the model. A push button asks the
 * model whether to close, and finish ends the dialog only on Ok or Cancel.
 */
#include "dialog_view.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "dialog_units.h"
#include "ui/icons.h"

namespace qel::launcher::ui {

namespace {

using dialogs::Close;
using dialogs::ControlKind;
using dialogs::ControlSpec;

// Captions and field texts are byte strings, names among them.
QString Text(const std::string &text) {
    // Bytes below is the matching encoder, used when edited text goes back to the model.
    return QFile::decodeName(QByteArray::fromStdString(text));
}

std::string Bytes(const QString &text) {
    return QFile::encodeName(text).toStdString();
}

// In dialog units, converted with the dialog's font in the constructor.
constexpr int kButtonWidth = 54;  // the push buttons down the right side
// Pixels, used for both sides of the icon's pixmap.
constexpr int kIconSize = 32;

// Whether a control gets stretch factor 1 in its row or column: inputs stretch only when the
// template gives no fixed width, and groups and panels always fill.
bool Stretches(const ControlSpec &entry) {
    switch (entry.kind) {
        case ControlKind::Field:
        case ControlKind::TextBox:
        case ControlKind::Combo:
        case ControlKind::ListBox:
            return entry.width == 0;
        case ControlKind::Group:
        case ControlKind::Panel:
            return true;
        default:
            return false;
    }
}

// Lists and text boxes take the height a dialog has to spare, and so do the
// boxes and rows that hold them.
bool Grows(const ControlSpec &entry) {
    // Recurses into rows, so a group holding a list, at any depth, also counts as growing.
    if (entry.kind == ControlKind::ListBox || entry.kind == ControlKind::TextBox) return true;
    for (const auto &row : entry.rows)
        for (const ControlSpec &cell : row)
            if (Grows(cell)) return true;
    return false;
}

bool RowGrows(const std::vector<ControlSpec> &row) {
    return std::any_of(row.begin(), row.end(), Grows);
}

// The widget a caption's mnemonic focuses: the control itself, or the
// first one inside a box.
QWidget *FocusTarget(QWidget *widget) {
    // For a group box, which takes no focus itself, the first focusable descendant is used;
    // nullptr when there is none, which leaves the caption without a buddy.
    if (widget->focusPolicy() != Qt::NoFocus) return widget;
    for (QWidget *child : widget->findChildren<QWidget *>())
        if (child->focusPolicy() != Qt::NoFocus) return child;
    return nullptr;
}

}  // namespace

DialogView::DialogView(dialogs::DialogModel &model, QWidget *parent)
    : QDialog(parent), model_(model) {
    const dialogs::DialogLayout &layout = model_.Layout();
    setObjectName(Text(layout.templateName));
    setModal(true);

    // The rows get stretch 1 and the side column none, so extra width goes to the controls, not
    // the buttons.
    auto *root = new QHBoxLayout(this);
    auto *boxes = new QVBoxLayout;
    root->addLayout(boxes, 1);
    bool grows = false;
    for (const auto &row : layout.rows) {
        auto *line = new QHBoxLayout;
        for (const ControlSpec &entry : row)
            line->addWidget(build(entry), Stretches(entry) ? 1 : 0);
        // Rows holding a list or text box share the spare height; other rows keep their natural
        // height.
        boxes->addLayout(line, RowGrows(row) ? 1 : 0);
        grows = grows || RowGrows(row);
    }
    // With no growing row, a trailing stretch keeps all rows at the top.
    if (!grows) boxes->addStretch();

    auto *side = new QVBoxLayout;
    root->addLayout(side);
    if (!layout.icons.empty()) {
        auto *icons = new QHBoxLayout;
        icons->addStretch();
        for (const auto &[id, name] : layout.icons) {
            auto *icon = new QLabel(this);
            icon->setPixmap(IconNamed(name).pixmap(kIconSize, kIconSize));
            icon->setObjectName(QStringLiteral("control%1").arg(id));
            // Icons are registered by id too, so refresh can hide or disable them like any
            // control.
            controls_[id] = icon;
            icons->addWidget(icon);
        }
        side->addLayout(icons);
        // The window icon comes from the first icon's name only.
        setWindowIcon(IconNamed(layout.icons.front().second));
    }
    const int buttonWidth = DialogUnitsAcross(font(), kButtonWidth);
    for (const dialogs::ButtonSpec &b : layout.buttons) {
        auto *button = new QPushButton(Text(b.caption), this);
        button->setObjectName(QStringLiteral("control%1").arg(b.id));
        button->setMinimumWidth(buttonWidth);
        // Focus alone never makes a button the default; only the first button of the template is,
        // and Enter presses it.
        button->setAutoDefault(false);
        button->setDefault(&b == &layout.buttons.front());
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { press(id); });
        controls_[id] = button;
        side->addWidget(button);
    }
    side->addStretch();

    // The model's texts and visibility are applied before sizing, so minimumSizeHint reflects the
    // content actually shown.
    refresh();
    // The template's size, grown where the laid-out widgets need more.
    resize(templateSize().expandedTo(minimumSizeHint()));
}

QWidget *DialogView::control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

QSize DialogView::templateSize() const {
    const dialogs::DialogLayout &layout = model_.Layout();
    return DialogUnitsToPixels(font(), 0, 0, layout.width, layout.height).size();
}

QWidget *DialogView::build(const ControlSpec &entry) {
    QWidget *widget = nullptr;
    switch (entry.kind) {
        case ControlKind::Label:
            widget = new QLabel(Text(entry.caption), this);
            break;
        case ControlKind::Field: {
            auto *field = new QLineEdit(this);
            field->setMaxLength(entry.maxLength);
            // Allows an optional leading minus and digits only; an empty field is still accepted.
            if (entry.numeric)
                field->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("-?[0-9]*")), field));
            widget = field;
            break;
        }
        case ControlKind::TextBox: {
            auto *box = new QPlainTextEdit(this);
            // Tab moves to the next control instead of inserting a tab character.
            box->setTabChangesFocus(true);
            // At least three lines of the dialog's font tall.
            box->setMinimumHeight(fontMetrics().height() * 3);
            widget = box;
            break;
        }
        case ControlKind::Check:
            widget = new QCheckBox(Text(entry.caption), this);
            break;
        case ControlKind::Option: {
            // The model keeps the options of a set exclusive.
            auto *option = new QRadioButton(Text(entry.caption), this);
            // Without this, Qt would group every radio button sharing this parent and forbid
            // unchecking by click; here only refresh sets the checked states.
            option->setAutoExclusive(false);
            widget = option;
            break;
        }
        case ControlKind::Combo: {
            auto *combo = new QComboBox(this);
            for (const std::string &item : entry.items) combo->addItem(Text(item));
            widget = combo;
            break;
        }
        case ControlKind::Button: {
            auto *button = new QPushButton(Text(entry.caption), this);
            button->setAutoDefault(false);
            widget = button;
            break;
        }
        case ControlKind::ListBox:
            widget = new QListWidget(this);
            break;
        case ControlKind::Group:
        case ControlKind::Panel: {
            QWidget *box = entry.kind == ControlKind::Group
                               ? new QGroupBox(Text(entry.caption), this)
                               : new QWidget(this);
            auto *grid = new QGridLayout(box);
            // A panel has no frame, so zero margins keep its contents in line with the rows around
            // it.
            if (entry.kind == ControlKind::Panel) grid->setContentsMargins(0, 0, 0, 0);
            buildRows(grid, entry.rows);
            widget = box;
            break;
        }
        case ControlKind::Icon:
            widget = new QLabel(this);
            break;
    }
    // A fixed width in dialog units; zero leaves the size to the layout.
    if (entry.width > 0) widget->setFixedWidth(DialogUnitsAcross(font(), entry.width));
    // Id 0 marks a control the model never addresses: it is neither registered nor connected.
    if (entry.id != 0) {
        widget->setObjectName(QStringLiteral("control%1").arg(entry.id));
        controls_[entry.id] = widget;
        connectControl(entry, widget);
    }
    return widget;
}

// Lays rows out on one grid, so cells in the same position line up across rows.
void DialogView::buildRows(QGridLayout *grid, const std::vector<std::vector<ControlSpec>> &rows) {
    // The grid is as wide as the longest row; rows of 3 and 1 cells give 3 columns.
    int columns = 1;
    for (const auto &row : rows) columns = std::max(columns, int(row.size()));
    bool stretched = false, grows = false;
    for (int r = 0; r < int(rows.size()); ++r) {
        const auto &row = rows[size_t(r)];
        if (RowGrows(row)) {
            grid->setRowStretch(r, 1);
            grows = true;
        }
        QLabel *caption = nullptr;
        for (int c = 0; c < int(row.size()); ++c) {
            const ControlSpec &entry = row[size_t(c)];
            QWidget *widget = build(entry);
            // The last cell of a shorter row spans the rest: with 3 columns, a row's only cell at
            // c 0 spans 3.
            const int span = c + 1 == int(row.size()) ? columns - c : 1;
            // Fixed-width controls sit at the left of a wider cell instead of being centred in it.
            const Qt::Alignment align =
                entry.width > 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::Alignment();
            grid->addWidget(widget, r, c, 1, span, align);
            // Only single-column cells set a column's stretch; a spanning cell gives no column
            // stretch.
            if (Stretches(entry) && span == 1) {
                grid->setColumnStretch(c, 1);
                stretched = true;
            }
            // A label directly before a cell becomes that cell's caption; caption is reset after
            // every cell, so a label only buddies its immediate right-hand neighbour.
            if (caption) caption->setBuddy(FocusTarget(widget));
            caption = entry.kind == ControlKind::Label ? qobject_cast<QLabel *>(widget) : nullptr;
        }
    }
    // When no column stretches, the last one takes the spare width and the others keep their
    // natural widths at the left.
    if (!stretched) grid->setColumnStretch(columns - 1, 1);
    // Otherwise rows keep to the top of a box that is taller than they need.
    if (!grows) grid->setRowStretch(int(rows.size()), 1);
}

void DialogView::connectControl(const ControlSpec &entry, QWidget *widget) {
    const int id = entry.id;
    switch (entry.kind) {
        case ControlKind::Check:
        case ControlKind::Option:
            // A click may change other controls too, such as unchecking the other options of a
            // set, hence the full refresh.
            connect(qobject_cast<QAbstractButton *>(widget), &QAbstractButton::clicked, this,
                    [this, id] {
                        model_.Click(id);
                        refresh();
                    });
            break;
        case ControlKind::Button:
            connect(qobject_cast<QAbstractButton *>(widget), &QAbstractButton::clicked, this,
                    [this, id] { press(id); });
            break;
        case ControlKind::Field:
            // textEdited fires only for the user's typing, not for setText during refresh.
            connect(qobject_cast<QLineEdit *>(widget), &QLineEdit::textEdited, this,
                    [this, id](const QString &text) {
                        model_.Edit(id, Bytes(text));
                        refresh();
                    });
            break;
        case ControlKind::TextBox: {
            auto *box = qobject_cast<QPlainTextEdit *>(widget);
            // textChanged also fires for setPlainText in refresh, hence the guard; unlike a field,
            // an edit here is not followed by a refresh.
            connect(box, &QPlainTextEdit::textChanged, this, [this, id, box] {
                if (!refreshing_) model_.Edit(id, Bytes(box->toPlainText()));
            });
            break;
        }
        case ControlKind::Combo:
            // activated fires only on a user's choice, not on setCurrentIndex in refresh.
            connect(qobject_cast<QComboBox *>(widget), &QComboBox::activated, this,
                    [this, id](int index) {
                        model_.Choose(id, index);
                        refresh();
                    });
            break;
        case ControlKind::ListBox:
            // currentRowChanged also fires for clear, addItems and setCurrentRow in refresh, hence
            // the guard.
            connect(qobject_cast<QListWidget *>(widget), &QListWidget::currentRowChanged, this,
                    [this, id](int row) {
                        if (refreshing_) return;
                        model_.Choose(id, row);
                        refresh();
                    });
            break;
        default:
            break;
    }
}

void DialogView::refresh() {
    refreshing_ = true;
    setWindowTitle(Text(model_.Title()));
    for (const auto &[id, state] : model_.Controls().All()) {
        QWidget *widget = control(id);
        if (!widget) continue;
        widget->setEnabled(state.enabled);
        // Calls setVisible only when the state differs: a hidden widget whose state says visible
        // has isHidden() true == true and is shown.
        if (widget->isHidden() == state.visible) widget->setVisible(state.visible);
        switch (state.kind) {
            case ControlKind::Check:
            case ControlKind::Option:
                qobject_cast<QAbstractButton *>(widget)->setChecked(state.on);
                break;
            case ControlKind::Field:
                // Text is replaced only when it differs, so a refresh after each keystroke leaves
                // the cursor where the user is typing.
                if (auto *field = qobject_cast<QLineEdit *>(widget);
                    field->text() != Text(state.text))
                    field->setText(Text(state.text));
                break;
            case ControlKind::TextBox:
                if (auto *box = qobject_cast<QPlainTextEdit *>(widget);
                    box->toPlainText() != Text(state.text))
                    box->setPlainText(Text(state.text));
                break;
            case ControlKind::Combo:
                qobject_cast<QComboBox *>(widget)->setCurrentIndex(state.index);
                break;
            case ControlKind::ListBox: {
                auto *list = qobject_cast<QListWidget *>(widget);
                QStringList items;
                for (const std::string &item : state.items) items << Text(item);
                QStringList shown;
                for (int row = 0; row < list->count(); ++row) shown << list->item(row)->text();
                // Rebuilding only when the item texts differ avoids clearing the list each time
                // just the selection changes.
                if (shown != items) {
                    list->clear();
                    list->addItems(items);
                }
                // An index of -1 leaves no row current.
                list->setCurrentRow(state.index);
                break;
            }
            default:
                break;
        }
    }
    refreshing_ = false;
}

void DialogView::press(int id) {
    // The model decides what the press means; finish closes only on Ok or Cancel.
    finish(model_.Press(id));
}

void DialogView::reject() {
    // Escape and the window's close command go through the model as the Cancel button, so the
    // dialog stays open unless the model answers Cancel.
    press(dialogs::kCancel);
}

void DialogView::finish(Close close) {
    // The model's state is shown first, so a dialog that stays open displays the press's effects.
    refresh();
    if (close == Close::Ok)
        done(QDialog::Accepted);
    else if (close == Close::Cancel)
        done(QDialog::Rejected);
}

}  // namespace qel::launcher::ui
