/*
 * Holds the popup menu as one constant table in menu order and hands it out as a read-only span.
 * Each row gives an action's object name, its caption (kSeparator marks a divider), its shortcut
 * text, the command it runs, and whether it can be checked and starts checked. Of the toggles,
 * only the one-second average and 2x CD-ROM rows start checked. The window builds its menu from
 * this table and walks it again on every refresh, so row order is menu order.
 */
#include "menu.h"

namespace qel::analysis {

namespace {

// "Show Values" keeps Ctrl+V; "Show DVD" moves to Ctrl+F8 beside the other
// line toggles (Ctrl+F1, F2, F4: a DVD reads about as fast as an 8x CD-ROM).
constexpr MenuItem kItems[] = {
    {"Close1", "Close", "", Command::Close, false, false},
    {"N3", "&Help...", "F1", Command::Help, false, false},
    {"N2", kSeparator, "", Command::None, false, false},
    {"zoomin", "Zoom In", "Ctrl+I", Command::ZoomIn, false, false},
    {"zoomout", "Zoom Out", "Ctrl+O", Command::ZoomOut, false, false},
    {"zoomdef", "Zoom Default", "Ctrl+D", Command::ZoomDefault, false, false},
    {"sep", kSeparator, "", Command::None, false, false},
    {"ShowLegend1", "Show Legend", "Ctrl+L", Command::ShowLegend, true, false},
    {"ShowValues1", "Show Values", "Ctrl+V", Command::ShowValues, true, false},
    {"ShowGrid1", "Show Grid", "Ctrl+G", Command::ShowGrid, true, false},
    {"Show1SecondAve1", "Show 1 Second Ave.", "Ctrl+A", Command::ShowAverage, true, true},
    {"Show2xCDROM1", "Show 2x CD-ROM", "Ctrl+F2", Command::Show2xCdRom, true, true},
    {"Show4xCDROM1", "Show 4x CD-ROM", "Ctrl+F4", Command::Show4xCdRom, true, false},
    {"showdvd", "Show DVD", "Ctrl+F8", Command::ShowDvd, true, false},
    {"Show1xCDROM1", "Show 1x CD-ROM", "Ctrl+F1", Command::Show1xCdRom, true, false},
    {"showastype", kShowPerFrameCaption, "Ctrl+S", Command::SwitchUnit, false, false},
    {"N1", kSeparator, "", Command::None, false, false},
    {"GraphtoClipboard1", "Copy Graph", "", Command::CopyGraph, false, false},
    {"PointstoClipboard1", "Copy Values", "Ctrl+C", Command::CopyValues, false, false},
    {"PrintGraph1", "Print Graph...", "Ctrl+P", Command::PrintGraph, false, false},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const MenuItem> PopupMenuItems() {
    return kItems;
}

}  // namespace qel::analysis
