// The entry operations of the tool dialogs: each checks the selection it is
// given, opens its dialog and, when the dialog closes with OK, previews or
// starts the tool (Launcher::StartFromDialog).
#pragma once

#include <string>
#include <string_view>

#include "dialog_context.h"
#include "model/tool_dialogs.h"

namespace qel::launcher::dialogs {

// "TAVICOMP" or "ZRVCOMP" on one selected name (maybe offered as a sequence).
void RunCompressor(DialogContext &context, ToolDialog dialog, std::string_view selection);
// "TAVIMIX" or "ZARVMIX" on a video file of the mixer's format and a sound
// file, selected in either order.
void RunMixer(DialogContext &context, ToolDialog dialog, std::string_view selection);
// "TAVICONV" on one selected name.
void RunConverter(DialogContext &context, std::string_view selection);
// "TAVIPLAY" or "ZRVPLAY" on a play list; the dialog starts the player itself.
void RunPlayer(DialogContext &context, ToolDialog dialog, std::string playList);
// "LISTFILE" on a selection or a list file's name.
void RunListEditor(DialogContext &context, std::string_view text);

// Writes a compressor's hint text to a new file in the temporary folder and
// gives the argument naming it, "/@" and the name in double quotes behind
// '*' (the compressor deletes such a file once read); empty without hints.
// A file that cannot be written is still named.
std::string HintsArgument(const std::string &hints);

}  // namespace qel::launcher::dialogs
