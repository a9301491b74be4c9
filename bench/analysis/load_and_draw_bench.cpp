// Loading a long file's frame index and drawing its chart: what a user waits
// for between starting QELAna and seeing the window.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/analysis_model.h"
#include "model/frame_index.h"
#include "model/rate_series.h"
#include "ui/analysis_window.h"

namespace {

constexpr uint32_t kFrames = 100000;

void Put32(std::ofstream &out, uint32_t value) {
    const char bytes[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    out.write(bytes, 4);
}

// A Tavi header and index of 100000 frames (55 minutes at 30 frames per second).
const std::string &LongFile() {
    static const std::string path = [] {
        const std::string name = (std::filesystem::temp_directory_path() /
                                  ("qel-bench-analysis-" + std::to_string(::getpid()) + ".tav"))
                                     .string();
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write("TAVi", 4);
        for (uint32_t v : {0u, kFrames, 0u, kFrames, 320u, 240u, 30u, 1u, 0u, 0u}) Put32(out, v);
        uint32_t offset = 44 + 4 * (kFrames + 1);
        for (uint32_t i = 0; i < kFrames; ++i) {
            Put32(out, offset | (i % 30 == 0 ? 1u : 0u));
            offset += 4 * (500 + (i * 7919) % 2000);
        }
        Put32(out, offset);
        return name;
    }();
    return path;
}

void ReadIndex(benchmark::State &state) {
    for (auto _ : state) {
        qel::analysis::TFrameIndex index;
        benchmark::DoNotOptimize(qel::analysis::ReadFrameIndex(LongFile(), index));
    }
}
BENCHMARK(ReadIndex)->Unit(benchmark::kMillisecond);

void ComputeSeries(benchmark::State &state) {
    qel::analysis::TFrameIndex index;
    if (qel::analysis::ReadFrameIndex(LongFile(), index) != qel::analysis::ReadError::None)
        state.SkipWithError("the file did not load");
    for (auto _ : state) benchmark::DoNotOptimize(qel::analysis::ComputeRateSeries(index, true));
}
BENCHMARK(ComputeSeries)->Unit(benchmark::kMillisecond);

// A new window, the load, and the first complete picture of it.
void LoadAndDraw(benchmark::State &state) {
    for (auto _ : state) {
        qel::analysis::AnalysisWindow window;
        if (!window.loadFile(LongFile())) state.SkipWithError("the file did not load");
        window.show();
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(LoadAndDraw)->Unit(benchmark::kMillisecond);

// The worst view: zoomed out until every one of the 100000 frames shows.
void DrawAllFrames(benchmark::State &state) {
    qel::analysis::AnalysisWindow window;
    window.loadFile(LongFile());
    window.show();
    while (window.model().View().ViewWidth() < int32_t(kFrames) - 1)
        window.run(qel::analysis::Command::ZoomOut);
    for (auto _ : state) benchmark::DoNotOptimize(window.grab());
}
BENCHMARK(DrawAllFrames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(LongFile());
    return 0;
}
