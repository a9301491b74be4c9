// "Show Values": the value of every visible point of the per-frame and
// average series, written above the point.
#pragma once

#include <QChart>
#include <QGraphicsItem>
#include <QLineSeries>

namespace qel::analysis {

class ValueLabels : public QGraphicsItem {
public:
    ValueLabels(QChart *chart, QLineSeries *perFrame, QLineSeries *average);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The frames shown, [first, last] by number from 1.
    void setRange(double first, double last);

private:
    void paintSeries(QPainter *painter, const QLineSeries *series) const;

    QChart *chart_;
    QLineSeries *perFrame_;
    QLineSeries *average_;
    double first_ = 1;
    double last_ = 1;
};

}  // namespace qel::analysis
