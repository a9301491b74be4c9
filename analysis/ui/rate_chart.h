// The chart: per-frame values, the one-second average and the key-frame
// marks of the loaded file over the visible frames, with the reference lines.
#pragma once

#include <QChartView>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <cstdint>
#include <utility>

#include "model/analysis_model.h"

namespace qel::analysis {

class ValueLabels;

enum class RateLine { Line1x, Line2x, Line4x, LineDvd };

class RateChart : public QChartView {
    Q_OBJECT
public:
    explicit RateChart(QWidget *parent = nullptr);

    // Draws the model's state: new series when they were recomputed, the
    // range, the Y axis, the lines shown, grid, labels and titles.
    void apply(const AnalysisModel &model);

    QLineSeries *perFrameSeries() const { return perFrame_; }
    QLineSeries *averageSeries() const { return average_; }
    QScatterSeries *keyFrameSeries() const { return keyFrames_; }
    QLineSeries *line(RateLine which) const { return lines_[int(which)]; }
    QValueAxis *axisX() const { return axisX_; }
    QValueAxis *axisY() const { return axisY_; }
    bool valueLabelsVisible() const;

signals:
    // A double-click at chart pixel column x.
    void doubleClicked(double x);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void applyXTicks();

    QLineSeries *perFrame_;
    QLineSeries *average_;
    QScatterSeries *keyFrames_;
    QLineSeries *lines_[4];
    QValueAxis *axisX_;
    QValueAxis *axisY_;
    ValueLabels *labels_;
    uint64_t seriesVersion_ = 0;
    std::pair<size_t, size_t> shownPoints_{0, 0};  // indexes of the points in the chart
};

}  // namespace qel::analysis
