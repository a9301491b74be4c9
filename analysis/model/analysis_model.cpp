/*
 * Holds the analysis state that the window draws and changes it on command. LoadFile completes the
 * path and reads the frame index. Each read that succeeds, or that repeats an earlier one,
 * recomputes the rate series in the current unit, advances the series version and resets the view.
 * Execute first looks in the toggle table from ToggleOf, so Execute and IsChecked share one
 * command-to-field mapping, and then handles zooms, the unit switch and Help. YRange,
 * WindowCaption and ChartTitle are worked out on demand from the stored index, series and flags.
 */
#include "analysis_model.h"

#include <utility>

#include "frame_details.h"
#include "help_page.h"
#include "status_bar.h"
#include "values_text.h"
#include "video_path.h"
#include "window_messages.h"

namespace qel::analysis {

namespace {

constexpr size_t kMaxTitleBytes = 255;

// The first bytes of text, at most limit, not splitting a UTF-8 character.
std::string Shortened(std::string_view text, size_t limit) {
    if (text.size() <= limit) return std::string(text);
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

}  // namespace

AnalysisModel::AnalysisModel(int32_t windowWidth, std::string programDirectory)
    : programDirectory_(std::move(programDirectory)), windowWidth_(windowWidth) {}

bool AnalysisModel::LoadFile(std::string_view name) {
    filePath_ = CompleteVideoPath(name);
    if (ReadFrameIndex()) return true;
    ShowError(kLoadErrorText);
    return false;
}

bool AnalysisModel::ReadFrameIndex() {
    // The free function leaves index_ unchanged when it fails.
    const bool read = qel::analysis::ReadFrameIndex(filePath_, index_) == ReadError::None;
    // After an earlier load, a failed read still goes on: the series are recomputed from the old
    // index, and false is returned. This is what lets SwitchUnit change the unit even if the file
    // has become unreadable.
    if (!read && !loaded_) return false;
    loaded_ = true;
    series_ = ComputeRateSeries(index_, perSecondMode_);
    ++seriesVersion_;
    // The view is reset to start at frame 1 with the default zoom for the current window width.
    view_.Reset(index_.FrameCount, windowWidth_);
    return read;
}

const bool *AnalysisModel::ToggleOf(Command command) const {
    switch (command) {
        case Command::ShowLegend:
            return &legendVisible_;
        case Command::ShowValues:
            return &valuesVisible_;
        case Command::ShowGrid:
            return &gridVisible_;
        case Command::ShowAverage:
            return &averageVisible_;
        case Command::Show1xCdRom:
            return &lines_.Line1x;
        case Command::Show2xCdRom:
            return &lines_.Line2x;
        case Command::Show4xCdRom:
            return &lines_.Line4x;
        case Command::ShowDvd:
            return &lines_.LineDVD;
        default:
            return nullptr;
    }
}

bool *AnalysisModel::ToggleOf(Command command) {
    // The fields the pointer refers to belong to this non-const object, so writing through the
    // result is allowed; both overloads share one mapping.
    return const_cast<bool *>(std::as_const(*this).ToggleOf(command));
}

bool AnalysisModel::Execute(Command command) {
    // Toggles are checked first, and any toggle command counts as handled.
    if (bool *toggle = ToggleOf(command)) {
        *toggle = !*toggle;
        return true;
    }
    switch (command) {
        case Command::ZoomIn:
            view_.ZoomIn();
            return true;
        case Command::ZoomOut:
            view_.ZoomOut();
            return true;
        case Command::ZoomDefault:
            view_.ZoomDefault(windowWidth_);
            return true;
        case Command::SwitchUnit:
            perSecondMode_ = !perSecondMode_;
            // Changing the unit reads the file again, which also resets the zoom and the scroll
            // position; before any load, only the flag flips.
            if (loaded_) ReadFrameIndex();
            return true;
        case Command::Help:
            // OpenHelpPage shows its own error box, so the command counts as handled even when the
            // page does not open.
            OpenHelpPage(programDirectory_);
            return true;
        default:
            return false;
    }
}

bool AnalysisModel::IsChecked(Command command) const {
    const bool *toggle = ToggleOf(command);
    // A command that is not a toggle is never shown as checked.
    return toggle && *toggle;
}

std::string_view AnalysisModel::CaptionOf(const MenuItem &item) const {
    if (item.Action == Command::SwitchUnit)
        return perSecondMode_ ? kShowPerFrameCaption : kShowPerSecondCaption;
    return item.Caption;
}

void AnalysisModel::Scroll(int32_t position) {
    view_.Scroll(position);
}

void AnalysisModel::Resize(int32_t windowWidth) {
    windowWidth_ = windowWidth;
    view_.Resize(windowWidth);
}

Command AnalysisModel::StatusBarCommand(int32_t x, int32_t clientWidth) const {
    switch (StatusBarHit(x, clientWidth)) {
        case StatusAction::ZoomIn:
            return Command::ZoomIn;
        case StatusAction::ZoomOut:
            return Command::ZoomOut;
        case StatusAction::ZoomDefault:
            return Command::ZoomDefault;
        case StatusAction::Close:
            return Command::Close;
        case StatusAction::None:
            break;
    }
    return Command::None;
}

bool AnalysisModel::ShowFrameDetails(int64_t n) const {
    // For an n outside 1..FrameCount there is no text and no box.
    const std::optional<std::string> text = FrameDetailsText(index_, n);
    if (text) ShowInfo(*text);
    return text.has_value();
}

std::string AnalysisModel::ValuesText() const {
    return qel::analysis::ValuesText(filePath_, index_);
}

YAxisRange AnalysisModel::YRange() const {
    return ComputeYRange(series_.Lines, lines_, series_.PeakValue, perSecondMode_);
}

std::string AnalysisModel::WindowCaption() const {
    if (!loaded_) return std::string(kApplicationTitle);
    return std::string(kApplicationTitle) + ": " + std::string(FileNameOf(filePath_));
}

std::string AnalysisModel::ChartTitle() const {
    // The title is empty until a file has been loaded.
    return loaded_ ? Shortened(FileNameOf(filePath_), kMaxTitleBytes) : std::string();
}

std::string_view AnalysisModel::YAxisTitle() const {
    return perSecondMode_ ? "Bytes Per Second" : "Bytes Per Frame";
}

}  // namespace qel::analysis
