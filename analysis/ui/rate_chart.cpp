/*
 * Wraps a Qt Charts view that draws the model's rate series: four flat reference lines, the
 * per-frame values, the one-second average and key-frame diamonds, with a ValueLabels overlay on
 * top. apply() copies the model's state in. It reloads the series only when the model's
 * SeriesVersion changes or the visible range moves, and keeps only the points in view, plus one
 * neighbour on each side. The X tick interval is worked out again whenever the axis range or the
 * plot area changes.
 */
#include "rate_chart.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QList>
#include <QMouseEvent>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "colours.h"
#include "value_labels.h"

namespace qel::analysis {

namespace {

// Qt takes a point's size as its radius: 2.5 draws the 5-pixel points.
constexpr qreal kPointSize = 2.5;

// The points from index from up to (not including) to.
QList<QPointF> ToQt(const std::vector<ChartPoint> &points, size_t from, size_t to) {
    QList<QPointF> list;
    list.reserve(qsizetype(to - from));
    for (size_t i = from; i < to; ++i) list.append(QPointF(points[i].x, points[i].y));
    return list;
}

// The indexes of the points (sorted by x) from first to last, widened by
// widen points on each side.
std::pair<size_t, size_t> Visible(const std::vector<ChartPoint> &points, double first, double last,
                                  size_t widen) {
    // The points must be sorted by x. Example: for x = 1..100, first 10.5, last 20.2 and widen 1,
    // lower_bound finds x = 11 and upper_bound finds x = 21. Widening gives indexes 9 up to 21,
    // which is x = 10 to 21.
    const auto from = std::lower_bound(points.begin(), points.end(), first,
                                       [](const ChartPoint &p, double x) { return p.x < x; });
    const auto to = std::upper_bound(points.begin(), points.end(), last,
                                     [](double x, const ChartPoint &p) { return x < p.x; });
    const size_t begin = size_t(from - points.begin());
    const size_t end = size_t(to - points.begin());
    // Clamped so that widening never runs past either end.
    return {begin > widen ? begin - widen : 0, std::min(end + widen, points.size())};
}

QLineSeries *MakeLineSeries(const QColor &colour, bool points) {
    auto *series = new QLineSeries;
    QPen pen(colour);
    pen.setWidth(1);
    series->setPen(pen);
    series->setBrush(colour);
    series->setColor(colour);
    series->setPointsVisible(points);
    series->setMarkerSize(kPointSize);
    return series;
}

// The smallest of 1, 2, 5, 10, 20, 50, ... frames that leaves room for a label.
double LabelStep(double frames, double pixels, double labelWidth) {
    // An empty range, or a plot with no width, gets a step of 1.
    if (frames <= 0 || pixels <= 0) return 1;
    // minimum is the number of frames one label needs: 1000 frames over 600 pixels with 40-pixel
    // labels need 66.7, so the step is 100.
    const double minimum = labelWidth * frames / pixels;
    for (double decade = 1;; decade *= 10)
        for (double factor : {1.0, 2.0, 5.0})
            if (decade * factor >= minimum) return decade * factor;
}

}  // namespace

RateChart::RateChart(QWidget *parent) : QChartView(parent) {
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(QApplication::palette().color(QPalette::Button));
    chart->setBackgroundPen(Qt::NoPen);
    chart->setDropShadowEnabled(false);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    QFont font("Arial");
    font.setPointSize(8);
    chart->setTitleFont(font);
    chart->setTitleBrush(Qt::black);

    axisX_ = new QValueAxis;
    axisY_ = new QValueAxis;
    for (QValueAxis *axis : {axisX_, axisY_}) {
        axis->setLabelFormat("%.0f");
        axis->setLabelsFont(font);
        axis->setTitleFont(font);
        axis->setLabelsBrush(Qt::black);
        axis->setTitleBrush(Qt::black);
        // Dynamic ticks anchored at 0 fall on multiples of the interval that apply sets, with no
        // minor ticks.
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setMinorTickCount(0);
        axis->setGridLineVisible(false);
        // The grid pen is set here, but the grid stays hidden until apply turns it on from the
        // model's grid flag.
        axis->setGridLinePen(QPen(Qt::black, 1, Qt::SolidLine));
        axis->setLinePen(QPen(Qt::black, 1));
    }
    axisX_->setTitleText("Frames");
    axisY_->setTitleText("Bytes Per Second");
    chart->addAxis(axisX_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);

    // The reference lines lie beneath the series: they are added first.
    const QColor lineColours[4] = {colours::kLine1x, colours::kLine2x, colours::kLine4x,
                                   colours::kLineDvd};
    // lines_ runs 1x, 2x, 4x, DVD, the same order apply uses for values and visibility.
    for (int i = 0; i < 4; ++i) lines_[i] = MakeLineSeries(lineColours[i], false);
    average_ = MakeLineSeries(colours::kAverage, true);
    perFrame_ = MakeLineSeries(colours::kAnimation, true);
    keyFrames_ = new QScatterSeries;
    keyFrames_->setMarkerShape(QScatterSeries::MarkerShapeRotatedRectangle);
    keyFrames_->setMarkerSize(7);  // a scatter point's size is its width: a 5-pixel diamond
    keyFrames_->setColor(colours::kKeyFrame);
    keyFrames_->setBorderColor(colours::kKeyFrame);

    const std::initializer_list<QXYSeries *> all = {lines_[0], lines_[1], lines_[2], lines_[3],
                                                    average_,  perFrame_, keyFrames_};
    for (QXYSeries *series : all) {
        chart->addSeries(series);
        series->attachAxis(axisX_);
        series->attachAxis(axisY_);
    }
    setChart(chart);
    setRenderHint(QPainter::Antialiasing, false);
    setFrameShape(QFrame::NoFrame);

    // The value labels are a scene item fed from the per-frame and average series, hidden until
    // the model shows values.
    labels_ = new ValueLabels(chart, perFrame_, average_);
    chart->scene()->addItem(labels_);
    labels_->setVisible(false);
    // A new plot width changes how many labels fit, so the tick step and the labels' range are
    // worked out again.
    connect(chart, &QChart::plotAreaChanged, this, [this] {
        applyXTicks();
        labels_->setRange(axisX_->min(), axisX_->max());
    });
}

bool RateChart::valueLabelsVisible() const {
    return labels_->isVisible();
}

void RateChart::apply(const AnalysisModel &model) {
    const RateSeries &series = model.Series();
    const ChartView &view = model.View();
    // SeriesVersion tells new data apart from a plain scroll or zoom.
    const bool newSeries = model.SeriesVersion() != seriesVersion_;
    // The chart holds only the visible points (and one beyond each edge, so
    // the lines run to the edges): drawing costs the same for any file length.
    const auto points = Visible(series.PerFrame, view.ShownMin(), view.ShownMax(), 1);
    // When neither the data nor the visible index range changed, the points are not reloaded.
    if (newSeries || points != shownPoints_) {
        shownPoints_ = points;
        perFrame_->replace(ToQt(series.PerFrame, points.first, points.second));
        average_->replace(ToQt(series.Average, points.first, points.second));
        // Key marks are not widened: they are separate markers, not a line that must reach the
        // edges.
        const auto marks = Visible(series.KeyFrames, view.ShownMin(), view.ShownMax(), 0);
        keyFrames_->replace(ToQt(series.KeyFrames, marks.first, marks.second));
    }
    if (newSeries) {
        seriesVersion_ = model.SeriesVersion();
        // Each line runs across every frame (and the half frame around a single one).
        const double end = std::max(model.Index().FrameCount, 1) + 1.0;
        const double values[4] = {series.Lines.Rate1x, series.Lines.Rate2x, series.Lines.Rate4x,
                                  series.Lines.RateDVD};
        for (int i = 0; i < 4; ++i)
            lines_[i]->replace(QList<QPointF>{{0, values[i]}, {end, values[i]}});
    }
    const ShownLines &shown = model.Lines();
    lines_[0]->setVisible(shown.Line1x);
    lines_[1]->setVisible(shown.Line2x);
    lines_[2]->setVisible(shown.Line4x);
    lines_[3]->setVisible(shown.LineDVD);
    average_->setVisible(model.AverageVisible());

    axisX_->setRange(view.ShownMin(), view.ShownMax());
    const YAxisRange y = model.YRange();
    // The Y step comes from YRange, which gives five steps up to Maximum.
    axisY_->setTickInterval(y.Step);
    axisY_->setRange(0, y.Maximum);
    axisY_->setTitleText(
        QString::fromUtf8(model.YAxisTitle().data(), qsizetype(model.YAxisTitle().size())));
    for (QValueAxis *axis : {axisX_, axisY_}) axis->setGridLineVisible(model.GridVisible());
    chart()->setTitle(QString::fromLocal8Bit(model.ChartTitle()));

    labels_->setVisible(model.ValuesVisible());
    labels_->setRange(view.ShownMin(), view.ShownMax());
    // Runs last, after the X range is set, because the step depends on that range.
    applyXTicks();
}

void RateChart::applyXTicks() {
    const QFontMetrics metrics(axisX_->labelsFont());
    // The label width is taken from the axis maximum's digits plus a 12-pixel gap: a maximum of
    // 1500 reserves the width of "1500" plus 12.
    const double labelWidth =
        metrics.horizontalAdvance(QString::number(qint64(axisX_->max()))) + 12;
    axisX_->setTickInterval(
        LabelStep(axisX_->max() - axisX_->min(), chart()->plotArea().width(), labelWidth));
}

void RateChart::mouseDoubleClickEvent(QMouseEvent *event) {
    // Emits the x in view pixels; the window turns it into a frame.
    emit doubleClicked(event->position().x());
    event->accept();
}

}  // namespace qel::analysis
