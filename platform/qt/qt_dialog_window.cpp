// The work dialog: the program's items on a light gray dialog, its commands
// and close requests reported, posted calls run on the GUI thread.
#include "qt_dialog_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSessionManager>
#include <QTimer>
#include <map>
#include <mutex>

#include "qt_text.h"
#include "qt_window_map.h"

namespace qel::platform::qt {

namespace {

// Builds a fixed-size dialog from a DialogLayout and reports clicks, Escape and close requests to
// the Events it was given, until silence() cuts that link.
class DialogWidget final : public QDialog {
public:
    DialogWidget(const DialogLayout &layout, DialogWindow::Events &events) : events_(&events) {
        setWindowTitle(fromUtf8(layout.caption));
        // Sizes below one pixel are raised to one, so a width of 0 or -5 gives a dialog 1 pixel
        // wide.
        setFixedSize(std::max(1, layout.width), std::max(1, layout.height));
        QPalette gray = palette();
        gray.setColor(QPalette::Window, QColor(192, 192, 192));
        gray.setColor(QPalette::Button, QColor(192, 192, 192));
        setPalette(gray);
        setAutoFillBackground(true);
        if (!layout.iconFile.empty()) setWindowIcon(QIcon(fromUtf8(layout.iconFile)));
        for (const DialogItem &item : layout.items) addItem(item);
    }

    // After this, button clicks, Escape and close requests report nothing, and mayEndSession()
    // always allows the session to end.
    void silence() { events_ = nullptr; }
    // Returns null for an id that was never added, and also for a widget already deleted, because
    // QPointer clears itself.
    QWidget *item(int32_t id) const {
        auto it = items_.find(id);
        return it == items_.end() ? nullptr : it->second.data();
    }
    bool mayEndSession() { return !events_ || events_->mayEndSession(); }

protected:
    // Ignoring the event keeps the window open; only the Events receiver can act on the request.
    void closeEvent(QCloseEvent *event) override {
        event->ignore();  // the owner decides
        if (events_) events_->closeRequested();
    }
    // Escape is the Cancel command; Enter presses the default button.
    void reject() override {
        if (events_) events_->command(2);
    }

private:
    void addItem(const DialogItem &item) {
        QWidget *widget;
        if (item.kind == DialogItem::Text) {
            widget = new QLabel(fromUtf8(item.text), this);
        } else {
            auto *button = new QPushButton(fromUtf8(item.text), this);
            // Without this, a focused button would become the default and take Enter away from the
            // DefaultButton item.
            button->setAutoDefault(false);
            button->setDefault(item.kind == DialogItem::DefaultButton);
            // The id is copied into the lambda, and events_ is checked at click time, so a
            // silenced dialog stays quiet.
            connect(button, &QPushButton::clicked, this, [this, id = item.id] {
                if (events_) events_->command(id);
            });
            widget = button;
        }
        // Gives each widget a name from its id, so id 7 becomes "item7".
        widget->setObjectName(QStringLiteral("item%1").arg(item.id));
        widget->setGeometry(item.x, item.y, item.width, item.height);
        // If two items share an id, the later one replaces the earlier one here; the earlier
        // widget stays on the dialog but item() can no longer reach it.
        items_[item.id] = widget;
    }

    DialogWindow::Events *events_;
    std::map<int32_t, QPointer<QWidget>> items_;
};

class QtDialogWindow final : public DialogWindow {
public:
    // Posted calls are queued on this separate object, so deleting it drops any that have not run
    // yet.
    QtDialogWindow() : context_(new QObject) {}
    ~QtDialogWindow() override {
        destroy();
        delete widget_.data();
        delete context_;  // queued calls still waiting for it are dropped with it
    }

    bool create(const DialogLayout &layout, WindowHandle parent, Events &events) override {
        // Order matters: the widget must exist before it is centred, given a handle and
        // remembered, and before the timer and session signals are connected to it.
        widget_ = new DialogWidget(layout, events);
        // An unknown parent handle gives null, and the dialog is then centred on the primary
        // screen.
        centreOver(*widget_, widgetOf(parent));
        handle_ = registerWindow();
        rememberWidget(handle_, widget_);
        // The widget is the connection's context, so the link ends when the widget is deleted;
        // until then the referenced events must stay alive for timer ticks.
        QObject::connect(&timer_, &QTimer::timeout, widget_, [&events] { events.timer(); });
        // When the session manager asks to commit data and the Events refuse to end, the session
        // shutdown is cancelled.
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

    // Hidden does nothing at all, and Minimized and Maximized show without raising; only Normal is
    // raised and activated.
    void show(ShowState state) override {
        switch (state) {
            case ShowState::Hidden:
                return;
            case ShowState::Minimized:
                widget_->showMinimized();
                return;
            case ShowState::Maximized:
                widget_->showMaximized();
                return;
            case ShowState::Normal:
                widget_->show();
                break;
        }
        widget_->raise();
        widget_->activateWindow();
    }

    // Can be called from any thread. The lock orders this call against destroy(), so no call is
    // queued once destroyed_ is set, and the inner check drops calls that were queued before
    // destroy() but run after it.
    void post(std::function<void()> fn) override {
        std::lock_guard guard(postLock_);
        if (destroyed_) return;
        QMetaObject::invokeMethod(
            context_,
            [this, fn = std::move(fn)] {
                if (!destroyed_) fn();
            },
            Qt::QueuedConnection);
    }

    void setCaption(std::string_view text) override { widget_->setWindowTitle(fromUtf8(text)); }
    // Ids that are unknown, or that name a widget that is neither a label nor a button, are
    // ignored.
    void setItemText(int32_t id, std::string_view text) override {
        QWidget *item = widget_->item(id);
        if (auto *label = qobject_cast<QLabel *>(item))
            label->setText(fromUtf8(text));
        else if (auto *button = qobject_cast<QPushButton *>(item))
            button->setText(fromUtf8(text));
    }
    void focusItem(int32_t id) override {
        if (QWidget *item = widget_->item(id)) item->setFocus();
    }
    void offerButton(int32_t id) override { focusItem(id); }
    void startTimer(uint32_t intervalMs) override {
        // QTimer takes an int, so the interval is capped, and 0xFFFFFFFF becomes 2147483647 ms.
        timer_.start(int(std::min(intervalMs, 0x7FFFFFFFu)));
    }

    void run() override {
        // Runs a nested event loop until destroy() quits it; once destroyed, it returns at once.
        if (!destroyed_) loop_.exec();
    }

    // The flag is set under the same lock that post() takes, so a second call returns early and
    // posting stops from here on.
    void destroy() override {
        {
            std::lock_guard guard(postLock_);
            if (destroyed_) return;
            destroyed_ = true;
        }
        timer_.stop();
        QObject::disconnect(sessionHook_);
        forgetWidget(handle_);
        unregisterWindow(handle_);
        if (widget_) {
            // The widget is kept for the destructor, but it is silenced first so that nothing from
            // it reaches Events any more.
            widget_->silence();
            widget_->hide();
        }
        loop_.quit();
    }

private:
    QObject *context_;  // receives posted calls on the GUI thread
    QPointer<DialogWidget> widget_;
    WindowHandle handle_ = 0;
    QTimer timer_;
    QEventLoop loop_;
    QMetaObject::Connection sessionHook_;
    std::mutex postLock_;
    // Atomic because queued calls and run() read it without taking postLock_.
    std::atomic<bool> destroyed_{false};
};

}  // namespace

std::unique_ptr<DialogWindow> makeQtDialogWindow() {
    return std::make_unique<QtDialogWindow>();
}

}  // namespace qel::platform::qt
