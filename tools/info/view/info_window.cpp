/*
 * Builds a read-only dialog showing the text of every report, separated by blank lines, in a
 * fixed-width font with no wrapping so the label columns stay aligned; Copy puts the whole text on
 * the clipboard and Close rejects the dialog.
 */
#include "info_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPushButton>
#include <QVBoxLayout>

namespace qel::info {

InfoWindow::InfoWindow(const std::vector<InfoReport> &reports, QWidget *parent)
    : QDialog(parent), view_(new QPlainTextEdit(this)) {
    std::string text;
    for (const InfoReport &report : reports)
        text += (text.empty() ? "" : "\n") + ReportText(report);
    // The title names only the first report's file, without its directory; with no reports the
    // title ends after the dash.
    std::string name = reports.empty() ? std::string() : reports.front().path;
    if (const size_t slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    setWindowTitle(QStringLiteral("QEL File Info - ") + QString::fromStdString(name));

    view_->setReadOnly(true);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view_->setPlainText(QString::fromStdString(text));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *copy = buttons->addButton(QStringLiteral("&Copy"), QDialogButtonBox::ActionRole);
    connect(copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(view_->toPlainText()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addWidget(buttons);
    const QFontMetrics metrics(view_->font());
    // Sizes the window to about 100 characters by 40 lines of the chosen font.
    resize(metrics.horizontalAdvance(QLatin1Char('x')) * 100, metrics.lineSpacing() * 40);
}

}  // namespace qel::info
