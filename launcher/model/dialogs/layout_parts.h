// Widths shared by the dialog templates, in dialog units.
#pragma once

namespace qel::launcher::dialogs {

inline constexpr int kNumberWidth = 44;       // a field for a number
inline constexpr int kBrowseWidth = 50;       // "Browse..."
inline constexpr int kSmallButtonWidth = 16;  // "..."

}  // namespace qel::launcher::dialogs
