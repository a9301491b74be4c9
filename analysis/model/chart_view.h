// Which frames the chart shows: the X range [XMin, XMin + ViewWidth], kept
// inside the file, and the scroll bar that moves it.
#pragma once

#include <cstdint>

namespace qel::analysis {

// The window's design width and the pixels per frame of the default zoom.
inline constexpr int32_t kDesignWidth = 508;
inline constexpr int32_t kDesignHeight = 371;
inline constexpr int32_t kPixelsPerFrame = 35;
// The scroll bar is this much narrower than the window.
inline constexpr int32_t kScrollBarInset = 22;

struct ScrollBarState {
    int32_t Minimum = 1;
    int32_t Maximum = 1;
    int32_t Position = 1;
    int32_t LargeChange = 1;
};

class ChartView {
public:
    // A new file: the range starts at frame 1 with the default width for a
    // window windowWidth pixels wide.
    void Reset(int32_t frameCount, int32_t windowWidth);

    // Shows n frames (at least 2) from XMin; a range that would run past the
    // last frame is pulled back to end there (moving the scroll position).
    void SetViewWidth(int64_t n);
    void ZoomIn();                          // width * 3 div 4
    void ZoomOut();                         // (width * 4 + 1) div 3
    void ZoomDefault(int32_t windowWidth);  // window width div 35
    // The user moved the scroll bar.
    void Scroll(int32_t position);
    // The window is now windowWidth pixels wide: keep the frames per pixel.
    void Resize(int32_t windowWidth);

    double XMin() const { return xMin_; }
    double XMax() const { return xMax_; }
    int32_t ViewWidth() const { return viewWidth_; }
    const ScrollBarState &ScrollBar() const { return scroll_; }

    // The range to draw. A file of fewer than two frames has a range of no
    // width; it is drawn one frame wide around the frame.
    double ShownMin() const { return HasWidth() ? xMin_ : xMin_ - 0.5; }
    double ShownMax() const { return HasWidth() ? xMax_ : xMin_ + 0.5; }

private:
    bool HasWidth() const { return xMax_ > xMin_; }

    int32_t frameCount_ = 0;
    double xMin_ = 1;
    double xMax_ = 1;
    int32_t viewWidth_ = 2;
    int32_t scrollWidth_ = kDesignWidth - kScrollBarInset;
    ScrollBarState scroll_;
};

}  // namespace qel::analysis
