// The "Legend" box: the name of every series and line in its colour, each
// on a black shadow one pixel right and down.
#pragma once

#include <QGroupBox>

namespace qel::analysis {

class LegendBox : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kWidth = 116;  // at least
    static constexpr int kHeight = 133;

    explicit LegendBox(QWidget *parent = nullptr);
};

}  // namespace qel::analysis
