// The chart of a file as a PNG picture, drawn as the window draws it (the
// default zoom of a window as wide as the picture), for use without a window.
#pragma once

#include <QImage>
#include <QString>
#include <optional>
#include <string>

namespace qel::analysis {

struct ChartPicture {
    int width = 800;
    int height = 500;
    bool perFrame = false;  // bytes per frame instead of bytes per second
};

// The chart of the file at path; nothing when it can't be loaded (after the
// error box).
std::optional<QImage> RenderChart(const std::string &path, const ChartPicture &picture);

// Writes image as a PNG under a temporary name and moves it to target;
// returns the error text, empty on success.
QString SavePng(const QImage &image, const QString &target);

}  // namespace qel::analysis
