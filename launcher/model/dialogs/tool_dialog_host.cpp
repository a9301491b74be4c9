/*
 * Dispatches a dialog request to the entry operation of its dialog. Each entry gets a context made
 * of the launcher, the host's runner and the host's memory.
 */
#include "tool_dialog_host.h"

#include "dialog_entries.h"
#include "exe_builder_dialog.h"
#include "model/launcher.h"

namespace qel::launcher::dialogs {

void ToolDialogHost::Open(Launcher &launcher, const DialogRequest &request) {
    // The context is rebuilt for each request, but memory_ lives as long as the host, so every
    // request is given the same RunMemory.
    DialogContext context{launcher, runner_, memory_};
    switch (request.dialog) {
        case ToolDialog::TaviComp:
        case ToolDialog::ZrvComp:
            RunCompressor(context, request.dialog, request.text);
            break;
        case ToolDialog::TaviMix:
        case ToolDialog::ZarvMix:
            RunMixer(context, request.dialog, request.text);
            break;
        case ToolDialog::TaviConv:
            RunConverter(context, request.text);
            break;
        case ToolDialog::TaviPlay:
        case ToolDialog::ZrvPlay:
            RunPlayer(context, request.dialog, request.text);
            break;
        case ToolDialog::Qel2Exe:
            RunExeBuilder(context, request.text, request.switches, request.format,
                          launcher.MainWindow());
            break;
        case ToolDialog::ListFile:
            RunListEditor(context, request.text);
            break;
    }
}

}  // namespace qel::launcher::dialogs
