// The analysis window: the chart of one file's data rate with its scroll
// bar, status bar, legend and popup menu. The window only draws the model's
// state and hands the user's actions to it; clipboard and printing are done
// here.
#pragma once

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QScrollBar>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "model/analysis_model.h"

class QPrinter;

namespace qel::analysis {

class LegendBox;
class RateChart;
class StatusBarWidget;

class AnalysisWindow : public QWidget {
    Q_OBJECT
public:
    // programDirectory: the folder of the program, where the help page is found from.
    explicit AnalysisWindow(std::string programDirectory = {}, QWidget *parent = nullptr);

    // Loads the file (see AnalysisModel::LoadFile); false after the error box.
    bool loadFile(std::string_view name);
    // Any command of the menu, the status bar or the keys.
    void run(Command command);

    // Asks for the printer, then prints; false when the user cancelled.
    bool printGraph();
    // The window's client area, scaled to fit the printer's page.
    void printTo(QPrinter &printer);
    // How printGraph asks for the printer (the print dialog; tests replace it).
    std::function<bool(QPrinter &)> askPrinter;
    // The picture Copy Graph puts on the clipboard: the whole client area.
    QImage clientImage();
    // Opens the popup menu where Enter and Space open it.
    void openPopupMenu();

    AnalysisModel &model() { return model_; }
    RateChart *chart() const { return chart_; }
    QScrollBar *scrollBar() const { return scroll_; }
    StatusBarWidget *statusBar() const { return status_; }
    LegendBox *legend() const { return legend_; }
    QMenu *popupMenu() const { return menu_; }
    QAction *action(Command command) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildMenu();
    void layoutChildren();
    void refresh();
    void showFrameDetails(double x);

    AnalysisModel model_;
    QFrame *panel_;
    RateChart *chart_;
    LegendBox *legend_;
    QScrollBar *scroll_;
    StatusBarWidget *status_;
    QMenu *menu_;
    std::map<Command, QAction *> actions_;
};

}  // namespace qel::analysis
