// The templates of the nine dialogs.
#pragma once

#include "dialog_layout.h"
#include "model/tool_dialogs.h"

namespace qel::launcher::dialogs {

// Each builder returns its template by value, so each DialogModel constructed from one owns a
// separate copy.
DialogLayout TaviCompLayout();
DialogLayout ZrvCompLayout();
DialogLayout TaviMixLayout();
DialogLayout ZarvMixLayout();
DialogLayout TaviConvLayout();
DialogLayout TaviPlayLayout();
DialogLayout ZrvPlayLayout();
DialogLayout Qel2ExeLayout();
DialogLayout ListFileLayout();

DialogLayout LayoutOf(ToolDialog dialog);

}  // namespace qel::launcher::dialogs
