#include "icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qel::launcher::ui {

namespace {

// A film frame filling a size x size picture: a rounded strip with sprocket
// holes along the top and bottom edges and a screen between them. The
// painter is left scaled to a 64 x 64 canvas with the screen at 6..58 x
// 14..50.
QImage FilmFrame(int size, QColor strip, QColor screen, QPainter &painter) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(strip);
    painter.drawRoundedRect(QRectF(1, 4, 62, 56), 7, 7);
    painter.setBrush(QColor(250, 250, 245));
    for (int i = 0; i < 6; ++i) {
        painter.drawRoundedRect(QRectF(5 + i * 10, 7, 5, 4), 1, 1);
        painter.drawRoundedRect(QRectF(5 + i * 10, 53, 5, 4), 1, 1);
    }
    painter.setBrush(screen);
    painter.drawRoundedRect(QRectF(6, 14, 52, 36), 3, 3);
    return image;
}

}  // namespace

QImage DrawTaviIcon(int size) {
    QPainter painter;
    QImage image = FilmFrame(size, QColor(24, 44, 92), QColor(66, 133, 214), painter);
    // The "T": a bar and a stem, with a light edge.
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1.2));
    painter.setBrush(QColor(255, 196, 40));
    QPainterPath bar, stem;
    bar.addRoundedRect(QRectF(11, 18, 28, 7), 1.5, 1.5);
    stem.addRoundedRect(QRectF(21.5, 18, 7, 28), 1.5, 1.5);
    painter.drawPath(bar.united(stem));
    // The play mark.
    painter.setBrush(QColor(255, 255, 255));
    painter.setPen(Qt::NoPen);
    const QPointF play[] = {{36, 30}, {36, 45}, {50, 37.5}};
    painter.drawPolygon(play, 3);
    painter.end();
    return image;
}

QImage DrawZarvelIcon(int size) {
    QPainter painter;
    QImage image = FilmFrame(size, QColor(30, 70, 40), QColor(20, 28, 24), painter);
    // Palette squares behind the letter.
    const QColor palette[] = {QColor(220, 60, 60), QColor(240, 180, 40), QColor(70, 170, 90),
                              QColor(70, 120, 220)};
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(palette[i]);
        painter.drawRect(QRectF(9 + (i % 2) * 12, 17 + (i / 2) * 15, 11, 14));
    }
    // The "Z": top bar, diagonal and bottom bar as one outline.
    painter.setPen(QPen(QColor(20, 28, 24), 1.2));
    painter.setBrush(QColor(245, 245, 235));
    const QPointF zed[] = {{30, 18}, {54, 18}, {54, 24}, {38.5, 40}, {54, 40},
                           {54, 46}, {30, 46}, {30, 40}, {45.5, 24}, {30, 24}};
    painter.drawPolygon(zed, 10);
    painter.end();
    return image;
}

QIcon IconNamed(std::string_view name) {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        const QImage image = name == "ZRVVID" ? DrawZarvelIcon(size) : DrawTaviIcon(size);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace qel::launcher::ui
