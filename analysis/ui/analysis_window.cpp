/*
 * Builds the window's widgets around an AnalysisModel and keeps them in step with it. Menu
 * actions, shortcuts, status-bar clicks, scroll-bar moves and resizes become a Command or a model
 * call, after which refresh() redraws the title, chart, legend, scroll bar and menu from the
 * model. Clipboard copies and printing are done here rather than in the model. The menu's actions
 * are kept by command in actions_ so that refresh can reach them.
 */
#include "analysis_window.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QShortcut>
#include <QStyle>

#include "legend_box.h"
#include "model/frame_details.h"
#include "rate_chart.h"
#include "status_bar_widget.h"

namespace qel::analysis {

namespace {

// Where the chart's panel sits in the client area.
constexpr int kPanelLeft = 8;
constexpr int kPanelTop = 8;

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

AnalysisWindow::AnalysisWindow(std::string programDirectory, QWidget *parent)
    : QWidget(parent), model_(kDesignWidth, std::move(programDirectory)) {
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    resize(kDesignWidth, kDesignHeight);

    // Only the chart sits in a layout, inside the sunken panel; layoutChildren places the other
    // children by hand.
    panel_ = new QFrame(this);
    panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    chart_ = new RateChart(panel_);
    auto *panelLayout = new QHBoxLayout(panel_);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    panelLayout->addWidget(chart_);
    // The legend's parent is the chart view, so it floats over the plot.
    legend_ = new LegendBox(chart_);
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    status_ = new StatusBarWidget(this);

    // The default prompt is a modal print dialog; false means the user cancelled.
    askPrinter = [this](QPrinter &printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    // This must run before the first refresh, which reads actions_.
    buildMenu();
    // refresh moves the bar while this signal is blocked, so only the user's moves reach the
    // model.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int position) {
        model_.Scroll(position);
        refresh();
    });
    // The hit test uses the current width, the same width layoutChildren gives the status bar.
    connect(status_, &StatusBarWidget::released, this,
            [this](int x) { run(model_.StatusBarCommand(x, width())); });
    connect(chart_, &RateChart::doubleClicked, this, &AnalysisWindow::showFrameDetails);
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Space)})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this,
                &AnalysisWindow::openPopupMenu);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    layoutChildren();
    refresh();
}

void AnalysisWindow::buildMenu() {
    menu_ = new QMenu(this);
    for (const MenuItem &item : PopupMenuItems()) {
        if (item.Caption == kSeparator) {
            menu_->addSeparator();
            continue;
        }
        QAction *action = menu_->addAction(FromUtf8(item.Caption));
        action->setObjectName(FromUtf8(item.Name));
        action->setCheckable(item.Checkable);
        action->setChecked(item.CheckedAtStart);
        if (!item.Shortcut.empty()) action->setShortcut(QKeySequence(FromUtf8(item.Shortcut)));
        addAction(action);  // the shortcuts work without opening the menu
        const Command command = item.Action;
        connect(action, &QAction::triggered, this, [this, command] { run(command); });
        actions_[command] = action;
    }
}

QAction *AnalysisWindow::action(Command command) const {
    const auto found = actions_.find(command);
    // Returns null for a command that has no menu entry, such as Command::None.
    return found == actions_.end() ? nullptr : found->second;
}

bool AnalysisWindow::loadFile(std::string_view name) {
    const bool loaded = model_.LoadFile(name);
    // Refreshes even when loading fails, so the window shows whatever the model now holds.
    refresh();
    return loaded;
}

void AnalysisWindow::run(Command command) {
    switch (command) {
        case Command::None:
            return;
        case Command::Close:
            close();
            return;
        // These three need Qt; every other command goes to the model and then redraws.
        case Command::CopyValues:
            QGuiApplication::clipboard()->setText(QString::fromLocal8Bit(model_.ValuesText()));
            return;
        case Command::CopyGraph:
            QGuiApplication::clipboard()->setImage(clientImage());
            return;
        case Command::PrintGraph:
            printGraph();
            return;
        default:
            model_.Execute(command);
            refresh();
            return;
    }
}

void AnalysisWindow::refresh() {
    setWindowTitle(QString::fromLocal8Bit(model_.WindowCaption()));
    chart_->apply(model_);
    legend_->setVisible(model_.LegendVisible());
    {
        const QSignalBlocker muted(scroll_);  // the program moves the scroll bar itself
        const ScrollBarState &state = model_.View().ScrollBar();
        scroll_->setRange(state.Minimum, state.Maximum);
        scroll_->setPageStep(state.LargeChange);
        scroll_->setValue(state.Position);
    }
    // Each checkable action takes its check mark from the model, and each caption is reset from
    // CaptionOf. Separators have no action and are skipped.
    for (const MenuItem &item : PopupMenuItems()) {
        QAction *action = this->action(item.Action);
        if (!action) continue;
        if (item.Checkable) action->setChecked(model_.IsChecked(item.Action));
        action->setText(FromUtf8(model_.CaptionOf(item)));
    }
}

void AnalysisWindow::layoutChildren() {
    const int w = width();
    const int h = height();
    status_->setClientWidth(w);
    // Stacks from the bottom up: the status bar 2 px above the edge, the scroll bar 5 px above
    // that, and the panel from the top down to 11 px above the scroll bar. Sizes are clamped at 0.
    const int statusTop = h - StatusBarWidget::kHeight - 2;
    status_->setGeometry(1, statusTop, w - 2, StatusBarWidget::kHeight);
    const int scrollHeight = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
    const int scrollTop = statusTop - scrollHeight - 5;
    scroll_->setGeometry(kPanelLeft, scrollTop, std::max(w - kScrollBarInset, 0), scrollHeight);
    panel_->setGeometry(kPanelLeft, kPanelTop, std::max(w - 17, 0),
                        std::max(scrollTop - kPanelTop - 11, 0));
    // The legend keeps its distance from the window's right edge.
    legend_->move(w - legend_->width() - 26 - kPanelLeft, 7);
}

void AnalysisWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutChildren();
    // The model gets the outer frame width, while the children use the client width.
    model_.Resize(frameGeometry().width());
    refresh();
}

void AnalysisWindow::contextMenuEvent(QContextMenuEvent *event) {
    menu_->popup(event->globalPos());
    event->accept();
}

void AnalysisWindow::openPopupMenu() {
    // Opens the menu from the keyboard, centred across the window and a quarter of its height
    // down.
    const QRect frame = frameGeometry();
    menu_->popup(QPoint(frame.left() + frame.width() / 2, frame.top() + frame.height() / 4));
}

void AnalysisWindow::showFrameDetails(double x) {
    const QRectF plot = chart_->chart()->plotArea();
    const QValueAxis *axis = chart_->axisX();
    // The frame is found from the plot area's left edge and width and from the X axis's current
    // range.
    model_.ShowFrameDetails(FrameAtPixel(x, plot.left(), plot.width(), axis->min(), axis->max()));
}

QImage AnalysisWindow::clientImage() {
    // grab draws the window together with its children, so the picture includes the status bar,
    // the scroll bar and the legend when it is shown.
    return grab().toImage();
}

bool AnalysisWindow::printGraph() {
    // The window is drawn as vectors, so the printer's resolution does not
    // matter; at screen resolution the chart's caches stay small.
    QPrinter printer(QPrinter::ScreenResolution);
    // A cancelled dialog prints nothing.
    if (!askPrinter(printer)) return false;
    printTo(printer);
    return true;
}

void AnalysisWindow::printTo(QPrinter &printer) {
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    // Fits both page sides while keeping the window's aspect ratio, centred across the page and
    // aligned to its top. A 1000×400 page and an 800×500 window give a scale of 0.8, a picture 640
    // wide and a left offset of 180.
    const double scale = std::min(double(page.width()) / width(), double(page.height()) / height());
    painter.translate((page.width() - width() * scale) / 2, 0);
    painter.scale(scale, scale);
    render(&painter);
}

}  // namespace qel::analysis
