/*
 * Fills the group box with labels at fixed positions, one pair per entry: a black shadow with the
 * coloured text over it, 16 pixels apart, starting at y = 17.
 */
#include "legend_box.h"

#include <QLabel>
#include <algorithm>

#include "colours.h"

namespace qel::analysis {

LegendBox::LegendBox(QWidget *parent) : QGroupBox("Legend", parent) {
    setAutoFillBackground(true);
    struct Entry {
        const char *text;
        QColor colour;
    } const entries[] = {
        {"Animation", colours::kAnimation}, {"1 second average", colours::kAverage},
        {"2x CD-ROM", colours::kLine2x},    {"4x CD-ROM", colours::kLine4x},
        {"1x CD-ROM", colours::kLine1x},    {"DVD", colours::kLineDvd},
        {"Key frame?", colours::kKeyFrame},
    };
    QFont bold = font();
    bold.setBold(true);
    int y = 17;
    int widest = 0;
    for (const Entry &entry : entries) {
        auto *shadow = new QLabel(entry.text, this);
        auto *label = new QLabel(entry.text, this);
        // Each label is sized to its bold text so that its width can be measured.
        for (QLabel *l : {shadow, label}) {
            l->setFont(bold);
            l->adjustSize();
        }
        shadow->setStyleSheet("color: black");
        label->setStyleSheet(QString("color: %1").arg(entry.colour.name()));
        label->move(9, y);
        shadow->move(10, y + 1);
        // Keeps the coloured text above its shadow.
        label->raise();
        widest = std::max(widest, shadow->width());
        // Seven entries put the last pair at 17 + 6 × 16 = 113, inside the fixed height of 133.
        y += 16;
    }
    // Wider than designed when this system's bold font needs the room.
    setFixedSize(std::max(kWidth, 9 + widest + 9), kHeight);
    // Starts hidden; the window shows it when the model's legend flag is set.
    hide();
}

}  // namespace qel::analysis
