// QELInfo's window: the reports of the files as text, with Copy and Close.
#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <string>
#include <vector>

#include "file_report.h"

namespace qel::info {

class InfoWindow : public QDialog {
    Q_OBJECT

public:
    explicit InfoWindow(const std::vector<InfoReport> &reports, QWidget *parent = nullptr);
    QString text() const { return view_->toPlainText(); }

private:
    QPlainTextEdit *view_;
};

}  // namespace qel::info
