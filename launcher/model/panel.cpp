/*
 * Holds the fixed layout of the tool panel as one constant table and lets callers read it whole or
 * look up one control by id. The table's order is the tab order, and positions are in dialog
 * units. Labels carry id 0 and point at their button through buddy, so they are reachable only by
 * walking the whole table.
 */
#include "panel.h"

namespace qel::launcher {

namespace {

// Each label sits just below the icon button it names: for example the label at y 56 lies under
// the button spanning y 17 to 53.
constexpr PanelControl kControls[] = {
    {kGroupBox, ControlKind::GroupBox, " QEL Video Tools: ", {2, 0, 329, 70}, "", 0},
    {0, ControlKind::Label, "&Tavi it!", {7, 56, 41, 8}, "", kTaviCompressorButton},
    {kTaviCompressorButton, ControlKind::IconButton, "&Tavi", {7, 17, 41, 36}, "QELVID", 0},
    {0, ControlKind::Label, "&Zarv it!", {54, 56, 41, 8}, "", kZarvelCompressorButton},
    {kZarvelCompressorButton, ControlKind::IconButton, "&Zarv", {54, 17, 41, 36}, "ZRVVID", 0},
    {kAdvancedPlayButton, ControlKind::Button, "Ad&vanced play", {102, 13, 58, 14}, "", 0},
    {kMixInSoundButton, ControlKind::Button, "Mi&x in sound", {102, 31, 58, 14}, "", 0},
    {kConvertButton, ControlKind::Button, "C&onvert a file", {102, 49, 58, 14}, "", 0},
    {kAnalyzeButton, ControlKind::Button, "Analy&ze file", {166, 13, 51, 14}, "", 0},
    {kListFilesButton, ControlKind::Button, "&List files...", {166, 31, 51, 14}, "", 0},
    {kNewVersionButton, ControlKind::Button, "New ve&rsion?", {166, 50, 51, 14}, "", 0},
    {kFindFileButton, ControlKind::Button, "&Find a file", {223, 13, 48, 14}, "", 0},
    {kFileInfoButton, ControlKind::Button, "Fil&e info", {223, 31, 48, 14}, "", 0},
    {kSystemInfoButton, ControlKind::Button, "S&ystem info", {223, 50, 48, 14}, "", 0},
    {kHelpButton, ControlKind::Button, "&Help", {277, 13, 48, 14}, "", 0},
    {kQuestionsButton, ControlKind::Button, "How &do I?", {277, 31, 48, 14}, "", 0},
    {kAboutButton, ControlKind::Button, "&About", {277, 49, 48, 14}, "", 0},
};

}  // namespace

std::span<const PanelControl> PanelControls() {
    return kControls;
}

const PanelControl *FindPanelControl(int id) {
    // The id != 0 test keeps a lookup of 0 from returning the first label; FindPanelControl(0) is
    // always nullptr.
    for (const PanelControl &control : kControls)
        if (control.id == id && id != 0) return &control;
    // Unknown ids, including kAboutCommand (100), which has no entry in the table, give nullptr.
    return nullptr;
}

}  // namespace qel::launcher
