// The launcher's dialog host: opens the dialog a request names through its
// entry operation, shown by the given runner, and keeps what the dialogs
// remember for the run.
#pragma once

#include "dialog_context.h"
#include "model/tool_dialogs.h"

namespace qel::launcher::dialogs {

class ToolDialogHost final : public DialogHost {
public:
    explicit ToolDialogHost(DialogRunner &runner) : runner_(runner) {}
    void Open(Launcher &launcher, const DialogRequest &request) override;
    RunMemory &Memory() { return memory_; }

private:
    DialogRunner &runner_;
    RunMemory memory_;
};

}  // namespace qel::launcher::dialogs
