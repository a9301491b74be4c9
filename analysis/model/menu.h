// The window's commands and its popup menu, in menu order.
#pragma once

#include <span>
#include <string_view>

namespace qel::analysis {

enum class Command {
    None,
    Close,
    Help,
    ZoomIn,
    ZoomOut,
    ZoomDefault,
    ShowLegend,
    ShowValues,
    ShowGrid,
    ShowAverage,
    Show2xCdRom,
    Show4xCdRom,
    ShowDvd,
    Show1xCdRom,
    SwitchUnit,
    CopyGraph,
    CopyValues,
    PrintGraph,
};

struct MenuItem {
    std::string_view Name;
    std::string_view Caption;   // "-" for a separator
    std::string_view Shortcut;  // key sequence text such as "Ctrl+F2"; "" for none
    Command Action;
    bool Checkable;
    bool CheckedAtStart;
};

inline constexpr std::string_view kSeparator = "-";
// The unit switch's caption names the unit it switches to.
inline constexpr std::string_view kShowPerFrameCaption = "Show as Bytes Per Frame";
inline constexpr std::string_view kShowPerSecondCaption = "Show as Bytes Per Second";

std::span<const MenuItem> PopupMenuItems();

}  // namespace qel::analysis
