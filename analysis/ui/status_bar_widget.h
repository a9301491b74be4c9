// The status bar: a hint and the Zoom In, Zoom Out, Zoom Default and Close
// panels, which act on a mouse release.
#pragma once

#include <QWidget>

namespace qel::analysis {

class StatusBarWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 19;

    explicit StatusBarWidget(QWidget *parent = nullptr);
    // The window's client width, which sets the first panel's width.
    void setClientWidth(int clientWidth);
    QSize sizeHint() const override;

signals:
    void released(int x);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int clientWidth_ = 0;
};

}  // namespace qel::analysis
