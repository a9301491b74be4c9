// A list of file types on a Qt file dialog (Qt form only: needs Qt Widgets).
#pragma once

#include <QFileDialog>
#include <vector>

#include "platform/file_chooser.h"

namespace qel::platform::qt {

// Shows the rows' descriptions in the dialog's list of file types, selects
// row typeIndex (counted from 1; the first row when out of range), and from
// then on shows the files that match the selected row's patterns without
// regard to case ("*.*" standing for every file, as "*" does). Files that
// don't match are hidden.
void applyFileTypes(QFileDialog &dialog, const std::vector<FileTypeRow> &rows, int typeIndex);

// A row's patterns as Qt wildcards that match without regard to case
// ("*.tav" gives "*.[tT][aA][vV]").
QStringList caseBlindPatterns(const std::string &patterns);

}  // namespace qel::platform::qt
