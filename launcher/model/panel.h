// The tool panel under the browser's file list ("QELVID"): its controls,
// their captions and places in dialog units, and the commands they give.
#pragma once

#include <span>
#include <string_view>

namespace qel::launcher {

// Commands of the panel, by control id.
enum PanelCommand : int {
    kAboutCommand = 100,  // the system menu's "About" (as button 101)
    kAboutButton = 101,
    kTaviCompressorButton = 149,
    kZarvelCompressorButton = 150,
    kHelpButton = 151,
    kQuestionsButton = 152,
    kFindFileButton = 153,
    kFileInfoButton = 154,
    kConvertButton = 155,
    kListFilesButton = 156,
    kMixInSoundButton = 157,
    kSystemInfoButton = 158,
    kAdvancedPlayButton = 159,
    kAnalyzeButton = 160,
    kNewVersionButton = 161,
    kGroupBox = 200,
};

enum class ControlKind { GroupBox, Label, IconButton, Button };

struct DialogRect {
    int x, y, w, h;
};

struct PanelControl {
    int id;  // 0 for the labels
    ControlKind kind;
    std::string_view caption;  // '&' before the mnemonic letter
    DialogRect rect;
    std::string_view icon;  // icon buttons: "QELVID" or "ZRVVID"
    int buddy;              // labels: the button their mnemonic presses
};

// The panel's place and size, in dialog units.
inline constexpr DialogRect kPanelRect = {47, 59, 335, 73};

// The controls in tab order.
std::span<const PanelControl> PanelControls();
const PanelControl *FindPanelControl(int id);

}  // namespace qel::launcher
