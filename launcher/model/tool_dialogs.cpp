/*
 * Describes each tool dialog in one table, indexed by ToolDialog. InfoOf returns the entry for a
 * dialog: its template name, caption, stored switch key, the printf-style command format and the
 * texts used on preview and on start failure. The EXE builder and the list editor have no switch
 * key, and the list editor has no command line.
 */
#include "tool_dialogs.h"

namespace qel::launcher {

namespace {

// Entries must stay in ToolDialog order, because InfoOf indexes this array by the enum's value.
// The player formats use %c around their %s, so the caller chooses the character placed on each
// side of the name.
constexpr ToolDialogInfo kDialogs[kToolDialogCount] = {
    {ToolDialog::TaviComp, "TAVICOMP", "Tavi Compressor", SwitchKey::TaviComp,
     "%sTavi.EXE %s %s %s /#%i", "Tavi Command:", "Error loading the Tavi Compressor.", "cwb",
     QuestionsPage::Tavi},
    {ToolDialog::ZrvComp, "ZRVCOMP", "Zarvel Compressor", SwitchKey::ZarvComp,
     "%sZarv.EXE %s %s %s /#%i", "Zarvel Command:", "Error loading the Zarvel Compressor.", "cws",
     QuestionsPage::Zarvel},
    {ToolDialog::TaviMix, "TAVIMIX", "Tavi Audio Mixer", SwitchKey::TaviMix,
     "%sTaviMix.EXE \"%s\" \"%s\" \"%s\" %s /#%i",
     "TaviMix Command:", "Error loading the Tavi Audio Mixer.", "mab", QuestionsPage::Tavi},
    {ToolDialog::ZarvMix, "ZARVMIX", "Zarvel Audio Mixer", SwitchKey::ZarvMix,
     "%sZarvMix.EXE \"%s\" \"%s\" \"%s\" %s /#%i",
     "ZarvMix Command:", "Error loading the Zarvel Audio Mixer.", "mas", QuestionsPage::Zarvel},
    {ToolDialog::TaviConv, "TAVICONV", "Tavi Converter", SwitchKey::TaviConv,
     "%sTaviConv.EXE \"%s\" \"%s\" %s /#%i",
     "TaviConv Command:", "Error loading the Tavi Converter.", "con", QuestionsPage::Tavi},
    {ToolDialog::TaviPlay, "TAVIPLAY", "Advanced Tavi Player", SwitchKey::TaviPlay,
     "%sTaviPlay.exe %c%s%c %s /#%i ", "TaviPlay Command:", "Error loading the Tavi Player.", "bap",
     QuestionsPage::Tavi},
    {ToolDialog::ZrvPlay, "ZRVPLAY", "Advanced Zarvel Player", SwitchKey::ZarvPlay,
     "%sZarvPlw.exe %c%s%c %s /#%i ", "ZarvPlw Command:", "Error loading the Zarvel Player.", "sap",
     QuestionsPage::Zarvel},
    {ToolDialog::Qel2Exe, "QEL2EXE", "QEL Video to EXE Compiler...", std::nullopt,
     "%sQEL2EXE.EXE \"%s%s.exe\" \"%s\" %s %s %s /#%i",
     "QEL2EXE Command:", "Error loading the QEL to Video Compiler.", "2ex", QuestionsPage::Tavi},
    {ToolDialog::ListFile, "LISTFILE", "List file editor", std::nullopt, "", "", "", "mal",
     QuestionsPage::Tavi},
};

}  // namespace

const ToolDialogInfo &InfoOf(ToolDialog dialog) {
    return kDialogs[size_t(dialog)];
}

}  // namespace qel::launcher
