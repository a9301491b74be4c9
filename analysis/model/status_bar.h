// The status bar under the chart: a hint and four command panels.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qel::analysis {

enum class StatusAction { None, ZoomIn, ZoomOut, ZoomDefault, Close };

struct StatusPanel {
    std::string_view Text;
    int32_t Width;  // panel 0: the client width minus 298 (not below 0)
    bool Raised;    // a centred, raised button-like panel
    StatusAction Action;
};

inline constexpr int32_t kStatusPanelCount = 6;

// The six panels, left to right, for a window whose client area is
// clientWidth pixels wide.
std::array<StatusPanel, kStatusPanelCount> StatusPanels(int32_t clientWidth);

// What a mouse release at x (status bar pixels) does.
StatusAction StatusBarHit(int32_t x, int32_t clientWidth);

}  // namespace qel::analysis
