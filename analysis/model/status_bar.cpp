/*
 * Lays out the status bar's panels from left to right and maps a click's x to the panel under it.
 */
#include "status_bar.h"

#include <algorithm>

namespace qel::analysis {

std::array<StatusPanel, kStatusPanelCount> StatusPanels(int32_t clientWidth) {
    return {{
        {"Right click on the graph for options.", std::max(clientWidth - 298, 0), false,
         StatusAction::None},
        {"Zoom In", 65, true, StatusAction::ZoomIn},
        {"Zoom Out", 70, true, StatusAction::ZoomOut},
        {"Zoom Default", 90, true, StatusAction::ZoomDefault},
        {"Close", 50, true, StatusAction::Close},
        {"", 50, false, StatusAction::None},
    }};
}

// Adds up widths until x falls inside one. At clientWidth 800 the hint ends at 502, so x = 510 is
// Zoom In; an x past every panel gives None.
StatusAction StatusBarHit(int32_t x, int32_t clientWidth) {
    int32_t end = 0;
    for (const StatusPanel &panel : StatusPanels(clientWidth)) {
        end += panel.Width;
        if (x < end) return panel.Action;
    }
    return StatusAction::None;
}

}  // namespace qel::analysis
