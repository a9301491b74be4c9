/*
 * Maps each tool dialog to its template builder, which returns a new DialogLayout by value.
 */
#include "dialog_layouts.h"

namespace qel::launcher::dialogs {

DialogLayout LayoutOf(ToolDialog dialog) {
    switch (dialog) {
        case ToolDialog::TaviComp:
            return TaviCompLayout();
        case ToolDialog::ZrvComp:
            return ZrvCompLayout();
        case ToolDialog::TaviMix:
            return TaviMixLayout();
        case ToolDialog::ZarvMix:
            return ZarvMixLayout();
        case ToolDialog::TaviConv:
            return TaviConvLayout();
        case ToolDialog::TaviPlay:
            return TaviPlayLayout();
        case ToolDialog::ZrvPlay:
            return ZrvPlayLayout();
        case ToolDialog::Qel2Exe:
            return Qel2ExeLayout();
        case ToolDialog::ListFile:
            // ListFile leaves the switch. Any value that no case names reaches the same return, so
            // ListFileLayout is the fallback.
            break;
    }
    return ListFileLayout();
}

}  // namespace qel::launcher::dialogs
