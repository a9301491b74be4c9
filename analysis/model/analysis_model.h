// Everything the analysis window does, without the window: the analysed
// file, the plotted values in the unit shown, the visible range, the menu's
// check marks and captions, and the commands that change them. The window
// draws this state and forwards the user's actions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "chart_view.h"
#include "frame_index.h"
#include "menu.h"
#include "rate_series.h"
#include "y_range.h"

namespace qel::analysis {

class AnalysisModel {
public:
    // windowWidth: the window's outer width, which sets the default zoom.
    // programDirectory: where the program lies (the help page is found from it).
    explicit AnalysisModel(int32_t windowWidth = kDesignWidth, std::string programDirectory = {});

    // Stores name as the file's path (".tav" added when it has no extension)
    // and reads it. On failure shows "Error loading QEL video file." and
    // returns false.
    bool LoadFile(std::string_view name);
    // Reads the file again and recomputes every value in the unit now shown;
    // resets the zoom and the scroll position. No message on failure: the
    // values are then recomputed from the index read before.
    bool ReadFrameIndex();

    // Runs a command that changes only this state or opens the help page:
    // zooms, toggles, the unit switch, Help. Returns false for commands the
    // window carries out itself (Close, Copy Graph, Copy Values, Print Graph).
    bool Execute(Command command);
    bool IsChecked(Command command) const;
    std::string_view CaptionOf(const MenuItem &item) const;

    void Scroll(int32_t position);
    void Resize(int32_t windowWidth);
    // The command of a mouse release at x on the status bar.
    Command StatusBarCommand(int32_t x, int32_t clientWidth) const;
    // Shows the details of frame n in an information box; nothing for a
    // number outside the frames. Returns whether a box was shown.
    bool ShowFrameDetails(int64_t n) const;
    std::string ValuesText() const;

    const std::string &FilePath() const { return filePath_; }
    bool Loaded() const { return loaded_; }
    bool PerSecondMode() const { return perSecondMode_; }
    const TFrameIndex &Index() const { return index_; }
    const RateSeries &Series() const { return series_; }
    // Changes whenever the series are recomputed.
    uint64_t SeriesVersion() const { return seriesVersion_; }
    const ChartView &View() const { return view_; }
    const ShownLines &Lines() const { return lines_; }
    YAxisRange YRange() const;
    bool LegendVisible() const { return legendVisible_; }
    bool ValuesVisible() const { return valuesVisible_; }
    bool GridVisible() const { return gridVisible_; }
    bool AverageVisible() const { return averageVisible_; }

    std::string WindowCaption() const;
    std::string ChartTitle() const;  // the file's name, at most 255 bytes
    std::string_view YAxisTitle() const;

private:
    // The state a toggle command inverts; nullptr for other commands.
    const bool *ToggleOf(Command command) const;
    bool *ToggleOf(Command command);

    std::string programDirectory_;
    int32_t windowWidth_;
    std::string filePath_;
    bool loaded_ = false;
    bool perSecondMode_ = true;
    TFrameIndex index_;
    RateSeries series_;
    uint64_t seriesVersion_ = 0;
    ChartView view_;
    ShownLines lines_;
    bool legendVisible_ = false;
    bool valuesVisible_ = false;
    bool gridVisible_ = false;
    bool averageVisible_ = true;
};

}  // namespace qel::analysis
