/*
 * Paints the status bar's panels, laid out by StatusPanels for the stored client width, and
 * reports each mouse release by its x position. Setting the width triggers a repaint; raised
 * panels get centred text, and sunken panels with text get left-aligned text inset by 4 pixels.
 */
#include "status_bar_widget.h"

#include <qdrawutil.h>

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "model/status_bar.h"

namespace qel::analysis {

StatusBarWidget::StatusBarWidget(QWidget *parent) : QWidget(parent) {}

void StatusBarWidget::setClientWidth(int clientWidth) {
    clientWidth_ = clientWidth;
    update();
}

QSize StatusBarWidget::sizeHint() const {
    return {clientWidth_ - 2, kHeight};
}

void StatusBarWidget::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    int left = 0;
    for (const StatusPanel &panel : StatusPanels(clientWidth_)) {
        const QRect rect(left, 0, panel.Width, height());
        left += panel.Width;
        // The width has already been added to left, so skipping a panel of 2 pixels or less leaves
        // every later panel in its place.
        if (panel.Width <= 2) continue;
        const QString text = QString::fromUtf8(panel.Text.data(), qsizetype(panel.Text.size()));
        if (panel.Raised) {
            qDrawShadePanel(&painter, rect.adjusted(1, 1, -1, -1), palette(), false, 1);
            painter.drawText(rect, Qt::AlignCenter, text);
        } else if (!panel.Text.empty()) {
            qDrawShadePanel(&painter, rect.adjusted(1, 1, -1, -1), palette(), true, 1);
            painter.drawText(rect.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
        }
    }
}

void StatusBarWidget::mouseReleaseEvent(QMouseEvent *event) {
    emit released(int(event->position().x()));
    event->accept();
}

}  // namespace qel::analysis
