// The status window: light gray, the first line centred in the upper part,
// the detail line near the bottom, the button in between.
#include "qt_status_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QIcon>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSessionManager>
#include <QStyle>

#include "qt_text.h"
#include "qt_window_map.h"

namespace qel::platform::qt {

namespace {

// Paints its own gray background with a centred status line and detail line, and reports the
// button, Escape, close requests and restoring from minimised to the Events, counting how deeply
// it is inside those calls.
class StatusWidget final : public QDialog {
public:
    StatusWidget(QString title, QString detail, StatusWindow::Events &events)
        : detail_(std::move(detail)), events_(&events) {
        setWindowTitle(title);
        // The window can be minimised and closed but has no maximise button.
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        setAttribute(Qt::WA_OpaquePaintEvent);  // the window paints all of itself

        // The outer size from the title bar's metrics, as the layout is given.
        const int captionHeight = std::max(18, style()->pixelMetric(QStyle::PM_TitleBarHeight));
        const int buttonWidth = std::max(16, style()->pixelMetric(QStyle::PM_TitleBarButtonSize));
        const int width = 32 * buttonWidth, height = 7 * captionHeight;
        setFixedSize(width, height - captionHeight);

        button_ = new QPushButton(QStringLiteral("&Cancel"), this);
        button_->setDefault(true);
        // Placed using the outer height; with 512 by 140 the button sits at (224, 53) and is 64 by
        // 28.
        button_->setGeometry(7 * width / 16, 8 * height / 21, width / 8, height / 5);
        connect(button_, &QPushButton::clicked, this, [this] { report(&Events::buttonPressed); });
    }

    // Reports no more events (the window is closed).
    void silence() { events_ = nullptr; }

    void setLine(QString text) {
        line_ = std::move(text);
        update();
    }
    void setButtonText(const QString &text) { button_->setText(text); }
    void focusButton() { button_->setFocus(); }
    // True while report() or mayEndSession() is calling into Events, which lets the destructor
    // avoid deleting the widget during its own handler.
    bool inEvent() const { return depth_ > 0; }
    bool mayEndSession() {
        if (!events_) return true;
        ++depth_;
        const bool allowed = events_->mayEndSession();
        --depth_;
        return allowed;
    }

protected:
    // With WA_OpaquePaintEvent Qt does not clear the background, so the fill covers the whole
    // rectangle. The line's baseline is at 8/27 of the client height and the detail's at 11/12, so
    // a height of 120 gives 35 and 110.
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(192, 192, 192));
        painter.setPen(Qt::black);
        const QFont systemFont = QApplication::font();
        drawCentred(painter, systemFont, line_, 8 * height() / 27);
        QFont detailFont(systemFont.family());
        detailFont.setWeight(QFont::Normal);
        // The detail uses the system font's family in normal weight, sized in pixels to the system
        // font's line height.
        detailFont.setPixelSize(QFontMetrics(systemFont).height());
        drawCentred(painter, detailFont, detail_, 11 * height() / 12);
    }

    void closeEvent(QCloseEvent *event) override {
        event->ignore();  // the owner decides, after asking
        report(&Events::closeRequested);
    }

    void reject() override { report(&Events::buttonPressed); }  // Escape

    // Focus given to the window always passes to the button.
    void focusInEvent(QFocusEvent *) override { button_->setFocus(); }

    void changeEvent(QEvent *event) override {
        if (event->type() == QEvent::WindowStateChange) {
            const auto old = static_cast<QWindowStateChangeEvent *>(event)->oldState();
            // Reports only the change out of the minimised state, and the base class still handles
            // every state change.
            if ((old & Qt::WindowMinimized) && !isMinimized()) report(&Events::restored);
        }
        QDialog::changeEvent(event);
    }

private:
    using Events = StatusWindow::Events;

    // The depth count rises around the call so that a destructor running inside it can tell.
    void report(void (Events::*what)()) {
        if (!events_) return;
        ++depth_;
        (events_->*what)();
        --depth_;
    }

    void drawCentred(QPainter &painter, const QFont &font, const QString &text, int baseline) {
        painter.setFont(font);
        const int textWidth = QFontMetrics(font).horizontalAdvance(text);
        // Text wider than the window gets a negative x and is cut off on both sides.
        painter.drawText(width() / 2 - textWidth / 2, baseline, text);
    }

    QString line_, detail_;
    QPushButton *button_;
    Events *events_;
    int depth_ = 0;
};

class QtStatusWindow final : public StatusWindow {
public:
    // Deleting the widget immediately while one of its own handlers is still on the stack would
    // free the object that is still running, so deleteLater waits for the event loop.
    ~QtStatusWindow() override {
        destroy();
        if (!widget_) return;
        if (widget_->inEvent())
            widget_->deleteLater();  // still inside its own handler
        else
            delete widget_.data();
    }

    bool create(std::string_view title, std::string_view detail, std::string_view iconFile,
                std::string_view className, Events &events) override {
        widget_ = new StatusWidget(fromUtf8(title), fromUtf8(detail), events);
        widget_->setObjectName(fromUtf8(className));
        if (!iconFile.empty()) widget_->setWindowIcon(QIcon(fromUtf8(iconFile)));
        // Has no parent, so it is always centred on the primary screen.
        centreOver(*widget_, nullptr);
        handle_ = registerWindow();
        rememberWidget(handle_, widget_);
        sessionHook_ = QObject::connect(qApp, &QGuiApplication::commitDataRequest, widget_,
                                        [w = widget_](QSessionManager &m) {
                                            if (w && !w->mayEndSession()) m.cancel();
                                        });
        return true;
    }
    WindowHandle handle() const override { return handle_; }
    std::string caption() const override {
        return widget_ ? widget_->windowTitle().toStdString() : std::string();
    }
    bool visible() const override { return widget_ && widget_->isVisible(); }
    bool minimized() const override { return widget_ && widget_->isMinimized(); }

    // showNormal also brings the window back from being minimised.
    void show() override {
        if (!widget_) return;
        widget_->showNormal();
        widget_->raise();
        widget_->activateWindow();
    }
    void setStatusLine(std::string_view text) override {
        if (widget_) widget_->setLine(fromUtf8(text));
    }
    void setButtonText(std::string_view text) override {
        if (widget_) widget_->setButtonText(fromUtf8(text));
    }
    // A hidden window is left as it is.
    void activate() override {
        if (!widget_ || !widget_->isVisible()) return;
        widget_->raise();
        widget_->activateWindow();
        widget_->focusButton();
        widget_->update();
    }
    void beforeMessage() override {}
    void processEvents() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
    // Blocks until at least one event arrives if none are pending, then processes what is there.
    void waitForUser() override {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    // A zero handle means the window was never created or was already destroyed, so repeated calls
    // do nothing; the widget itself is deleted only in the destructor.
    void destroy() override {
        if (!handle_) return;
        QObject::disconnect(sessionHook_);
        forgetWidget(handle_);
        unregisterWindow(handle_);
        handle_ = 0;
        if (widget_) {
            widget_->silence();
            widget_->hide();
        }
    }

private:
    QPointer<StatusWidget> widget_;
    WindowHandle handle_ = 0;
    QMetaObject::Connection sessionHook_;
};

}  // namespace

std::unique_ptr<StatusWindow> makeQtStatusWindow() {
    return std::make_unique<QtStatusWindow>();
}

}  // namespace qel::platform::qt
