/*
 * Renders a file's chart off-screen by loading the file into a fresh model sized to the picture's
 * width. Saves pictures through QSaveFile.
 */
#include "chart_export.h"

#include <QSaveFile>

#include "model/analysis_model.h"
#include "rate_chart.h"

namespace qel::analysis {

std::optional<QImage> RenderChart(const std::string &path, const ChartPicture &picture) {
    AnalysisModel model(picture.width);
    if (!model.LoadFile(path)) return std::nullopt;
    // One SwitchUnit gives the per-frame unit that picture.perFrame asks for.
    if (picture.perFrame) model.Execute(Command::SwitchUnit);
    RateChart chart;
    chart.resize(picture.width, picture.height);
    chart.apply(model);
    chart.grab();  // lays the chart out, which settles the frame labels' spacing
    return chart.grab().toImage();
}

QString SavePng(const QImage &image, const QString &target) {
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (!image.save(&file, "PNG")) {
        // Discards the temporary file, so the file at target is left as it was.
        file.cancelWriting();
        return "the picture could not be written";
    }
    if (!file.commit()) return file.errorString();
    return {};
}

}  // namespace qel::analysis
