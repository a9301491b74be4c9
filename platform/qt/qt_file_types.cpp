/*
 * Builds QFileDialog name filters from file-type rows so that patterns match letters of either
 * case. Each pattern is rewritten so that every cased letter becomes a bracket class.
 * applyFileTypes shows the row descriptions as the filter choices, and each time a row is chosen
 * it pushes that row's rewritten patterns straight into the dialog's file system model.
 */
#include "platform/qt_file_types.h"

#include <QFileSystemModel>
#include <memory>

#include "qt_text.h"

namespace qel::platform::qt {

namespace {

QString caseBlind(const std::string &pattern) {
    // Turns "*.*" into "*" so that names without a dot also match.
    if (pattern == "*.*") return QStringLiteral("*");
    QString result;
    for (const QChar c : fromUtf8(pattern)) {
        // Only letters whose two cases differ are bracketed, so "*.Txt1" becomes
        // "*.[tT][xX][tT]1".
        if (c.isLetter() && c.toLower() != c.toUpper())
            result += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            result += c;
    }
    return result;
}

}  // namespace

QStringList caseBlindPatterns(const std::string &patterns) {
    QStringList result;
    for (const std::string &pattern : splitPatterns(patterns)) result << caseBlind(pattern);
    return result;
}

void applyFileTypes(QFileDialog &dialog, const std::vector<FileTypeRow> &rows, int typeIndex) {
    // With no rows, the dialog's filters are left as they are.
    if (rows.empty()) return;
    // Shared so that the lambda stored in the connection and the direct call below use one list.
    auto patterns = std::make_shared<std::vector<QStringList>>();
    QStringList descriptions;
    for (const FileTypeRow &row : rows) {
        descriptions << fromUtf8(row.description);
        patterns->push_back(caseBlindPatterns(row.patterns));
    }
    dialog.setOption(QFileDialog::HideNameFilterDetails, false);
    dialog.setNameFilters(descriptions);
    // Qt reads the patterns from the description's brackets, case-sensitively;
    // the row's own patterns replace them whenever a row is chosen.
    auto useRow = [&dialog, descriptions, patterns](const QString &description) {
        // Rows are matched by description text, so when two descriptions are equal both select the
        // first row.
        const qsizetype row = descriptions.indexOf(description);
        auto *model = dialog.findChild<QFileSystemModel *>();
        if (row < 0 || !model) return;
        // With this set to false, files that do not match are hidden rather than shown greyed out.
        model->setNameFilterDisables(false);
        model->setNameFilters(patterns->at(size_t(row)));
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, useRow);
    // typeIndex counts from 1; anything out of range chooses the first row, so with 3 rows both 0
    // and 5 give row 1.
    const int index = typeIndex >= 1 && size_t(typeIndex) <= rows.size() ? typeIndex : 1;
    dialog.selectNameFilter(descriptions.at(index - 1));
    // Applies the starting row's patterns at once instead of waiting for a filterSelected signal.
    useRow(descriptions.at(index - 1));
}

}  // namespace qel::platform::qt
