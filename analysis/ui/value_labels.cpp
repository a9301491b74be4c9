/*
 * Draws the rounded value of each point of the per-frame series, and of the average series when it
 * is shown, above the point, for points whose x lies in the range set by setRange. The chart maps
 * each value to a pixel position, and a label that would overlap the previous drawn label of the
 * same series is dropped.
 */
#include "value_labels.h"

#include <QFontMetricsF>
#include <QPainter>

namespace qel::analysis {

ValueLabels::ValueLabels(QChart *chart, QLineSeries *perFrame, QLineSeries *average)
    : chart_(chart), perFrame_(perFrame), average_(average) {
    setZValue(100);  // above the series
}

QRectF ValueLabels::boundingRect() const {
    // The margin lets the scene repaint the label area around the plot, while paint clips its
    // drawing to the plot area itself.
    return chart_->plotArea().adjusted(-40, -20, 40, 0);
}

void ValueLabels::setRange(double first, double last) {
    prepareGeometryChange();
    first_ = first;
    last_ = last;
    update();
}

void ValueLabels::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    painter->save();
    painter->setClipRect(chart_->plotArea());
    painter->setPen(Qt::black);
    painter->setFont(chart_->axes(Qt::Horizontal).value(0)->labelsFont());
    // The average's labels are drawn first, so the per-frame labels are painted over them.
    if (average_->isVisible()) paintSeries(painter, average_);
    paintSeries(painter, perFrame_);
    painter->restore();
}

void ValueLabels::paintSeries(QPainter *painter, const QLineSeries *series) const {
    const QFontMetricsF metrics(painter->font());
    double freeFrom = -1e9;  // a label that would overlap the one before it is left out
    for (qsizetype i = 0; i < series->count(); ++i) {
        const QPointF value = series->at(i);
        if (value.x() < first_ || value.x() > last_) continue;
        const QPointF at = chart_->mapToPosition(value, const_cast<QLineSeries *>(series));
        const QString text = QString::number(value.y(), 'f', 0);
        const double width = metrics.horizontalAdvance(text);
        const double left = at.x() - width / 2;
        // freeFrom is 3 pixels past the right edge of the last drawn label; if that label started
        // at 100 and was 20 wide, the next label must start at 123 or later.
        if (left < freeFrom) continue;
        painter->drawText(QPointF(left, at.y() - 5), text);
        freeFrom = left + width + 3;
    }
}

}  // namespace qel::analysis
