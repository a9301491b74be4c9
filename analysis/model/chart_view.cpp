/*
 * Keeps the visible frame range and the scroll bar consistent. Every reset, zoom and resize goes
 * through SetViewWidth, which keeps the range inside the file and recomputes the scroll bar's
 * limits; Scroll moves the range without changing its width.
 */
#include "chart_view.h"

#include <algorithm>
#include <cmath>

namespace qel::analysis {

void ChartView::Reset(int32_t frameCount, int32_t windowWidth) {
    frameCount_ = std::max(frameCount, 0);
    xMin_ = 1;
    scroll_.Minimum = 1;
    scroll_.Position = 1;
    ZoomDefault(windowWidth);
}

void ChartView::SetViewWidth(int64_t n) {
    int64_t width = std::max<int64_t>(n, 2);
    // Example: with 100 frames and xMin 1, a width of 14 fits (100 >= 15) and xMax becomes 15. A
    // width of 200 does not fit, so xMax becomes 100, xMin becomes -100 and is raised to 1, and
    // the width shrinks to 99.
    if (frameCount_ >= width + xMin_) {
        xMax_ = xMin_ + double(width);
    } else {
        xMax_ = std::max(frameCount_, 1);
        xMin_ = double(frameCount_) - double(width);
        if (xMin_ <= 0) xMin_ = 1;
        scroll_.Position = int32_t(std::trunc(xMin_));
        width = int64_t(std::trunc(xMax_ - xMin_));
    }
    viewWidth_ = int32_t(width);
    scroll_.LargeChange = std::max(viewWidth_ - 1, 1);
    // Maximum never drops below Minimum, so a file with no frames still gives a valid scroll
    // range.
    scroll_.Maximum = std::max(frameCount_ - viewWidth_, scroll_.Minimum);
}

void ChartView::ZoomIn() {
    SetViewWidth(int64_t(viewWidth_) * 3 / 4);
}

void ChartView::ZoomOut() {
    // The +1 makes zooming out grow even the smallest width: 2 becomes (8+1)/3 = 3. Zooming in
    // from 2 gives 1, which SetViewWidth raises back to 2.
    SetViewWidth((int64_t(viewWidth_) * 4 + 1) / 3);
}

void ChartView::ZoomDefault(int32_t windowWidth) {
    SetViewWidth(windowWidth / kPixelsPerFrame);
}

void ChartView::Scroll(int32_t position) {
    scroll_.Position = std::clamp(position, scroll_.Minimum, scroll_.Maximum);
    xMin_ = scroll_.Position;
    xMax_ = xMin_ + viewWidth_;
}

void ChartView::Resize(int32_t windowWidth) {
    const double oldWidth = std::max(scrollWidth_ + kScrollBarInset, 1);
    // This keeps the frames per pixel, rounded. Example: 14 frames in a 508-pixel window (486 +
    // 22) become 28 frames at 1016 pixels.
    const double width = std::trunc(double(windowWidth) * viewWidth_ / oldWidth + 0.5);
    scrollWidth_ = windowWidth - kScrollBarInset;
    SetViewWidth(int64_t(width));
}

}  // namespace qel::analysis
