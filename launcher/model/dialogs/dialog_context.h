// What the tool dialogs work with: the launcher (folder, settings, starting
// tools, help pages), the runner that shows a dialog modally, and what the
// dialogs keep in memory for the run.
#pragma once

#include <string>
#include <vector>

namespace qel::launcher {
class Launcher;
}

namespace qel::launcher::dialogs {

class DialogModel;

// Shows dialogs; a window program shows them with Qt, tests script them.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // Shows dialog modally, centred over the window or dialog that is open
    // now, until a button closes it; true when it closed with OK.
    virtual bool Run(DialogModel &dialog) = 0;
    // A pop-up menu of items with the entry checked marked, its top left
    // corner 16 pixels right of and 16 pixels above the top left corner of
    // control anchor; the chosen entry, or 0 when the menu is dismissed.
    virtual int PopupMenu(DialogModel &dialog, int anchor, const std::vector<std::string> &items,
                          int checked) = 0;
};

// Kept from one opening to the next for the whole run, never in the profile.
struct RunMemory {
    std::string taviHints;    // the hint field of "TAVICOMP"
    std::string zarvelHints;  // the hint field of "ZRVCOMP"
    int converterOutputType = 0;
    bool exeOverwrite = false;
    int exeTarget = 0;  // 0 Win 95/98/NT, 1 Windows 3.1, 2 MS-DOS
};

struct DialogContext {
    Launcher &launcher;
    DialogRunner &runner;
    RunMemory &memory;
};

}  // namespace qel::launcher::dialogs
