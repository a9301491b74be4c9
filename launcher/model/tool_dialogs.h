// The index of the tool dialogs: what each one edits, the command line it
// builds and the texts and pages that belong to it. The dialogs themselves
// plug in through a DialogHost; the launcher opens them by id.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "probe.h"
#include "settings.h"

namespace qel::launcher {

class Launcher;

enum class ToolDialog {
    TaviComp,  // "TAVICOMP", main-format compressor
    ZrvComp,   // "ZRVCOMP", older-format compressor
    TaviMix,   // "TAVIMIX", main-format audio mixer
    ZarvMix,   // "ZARVMIX", older-format audio mixer
    TaviConv,  // "TAVICONV", converter
    TaviPlay,  // "TAVIPLAY", advanced main-format player
    ZrvPlay,   // "ZRVPLAY", advanced older-format player
    Qel2Exe,   // "QEL2EXE", self-playing program builder
    ListFile,  // "LISTFILE", list-file editor
};
inline constexpr size_t kToolDialogCount = 9;

enum class QuestionsPage { Tavi, Zarvel };

struct ToolDialogInfo {
    ToolDialog id;
    std::string_view templateName;
    std::string_view caption;
    std::optional<SwitchKey> switches;  // its stored switch string, if it has one
    std::string_view commandFormat;     // see command_lines.h; empty for the list editor
    std::string_view previewTitle;      // of the command preview (Shift or Ctrl held)
    std::string_view startFailure;      // shown when the tool can't be started
    std::string_view helpCode;          // help page "tavih<code>.htm"
    QuestionsPage questions;
};
const ToolDialogInfo &InfoOf(ToolDialog dialog);

// What a dialog is opened with.
struct DialogRequest {
    DialogRequest(ToolDialog dialog, std::string text, ProbeResult format = ProbeResult::NotVideo,
                  std::string switches = {})
        : dialog(dialog), text(std::move(text)), format(format), switches(std::move(switches)) {}

    ToolDialog dialog;
    // The raw selection text (compressors, converter, mixers, list editor from
    // "&List files..."), the play list (players, EXE builder), or the
    // normalised selection or start-up argument naming a list file.
    std::string text;
    // Players and EXE builder: the format of the videos.
    ProbeResult format = ProbeResult::NotVideo;
    // EXE builder: the player's switch string.
    std::string switches;
};

// Shows the tool dialogs, modal over the main window. The launcher hands
// itself over for its folder, settings, tool starting and help pages.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    virtual void Open(Launcher &launcher, const DialogRequest &request) = 0;
};

}  // namespace qel::launcher
