/*
 * A window that drives a Playback with a single-shot precise timer. start shows it and fires the
 * timer at once. Each advance ticks playback, copies a changed picture into image_, repaints and
 * rearms the timer for the tick's wait. Keys and focus changes are passed to playback. done_
 * guards both finish and closeEvent so finished is emitted once, whichever ends the window first.
 */
#include "player_window.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cstring>

#include "platform/messages.h"

namespace qel::player {
namespace {

Qt::WindowFlags flagsOf(const PlayerOptions &o) {
    Qt::WindowFlags flags = Qt::Window;
    switch (o.windowStyle) {
        case WindowStyle::TitleAndBorder:
            break;
        case WindowStyle::ThickBorderNoTitle:
            flags |= Qt::CustomizeWindowHint;  // a border without the title bar
            break;
        case WindowStyle::NoTitleNoBorder:
            flags |= Qt::FramelessWindowHint;
            break;
    }
    if (o.alwaysOnTop) flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

QString fromUtf8(const std::string &text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

PlayerWindow::PlayerWindow(Playback &playback, QWidget *parent)
    : QWidget(parent), playback_(playback) {
    const PlayerOptions &o = playback_.options();
    setWindowFlags(flagsOf(o));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    if (o.hideCursor) setCursor(Qt::BlankCursor);
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &PlayerWindow::advance);
    takePicture();
    resize(clientSize(o, image_.size()));
    // Moves only when either coordinate is given; a missing one becomes 0.
    if (o.x || o.y) move(o.x.value_or(0), o.y.value_or(0));
    updateTitle();
}

PlayerWindow::~PlayerWindow() = default;

QSize PlayerWindow::clientSize(const PlayerOptions &o, QSize picture) {
    // Clamping to 1 keeps the aspect divisions below from dividing by zero.
    const int w = std::max(picture.width(), 1), h = std::max(picture.height(), 1);
    if (o.width && o.height) return QSize(int(*o.width), int(*o.height));
    // Only one side given keeps the picture's aspect: a 320x240 picture with /w 640 gives 640 *
    // 240 / 320 = 480. The product is taken in 64 bits.
    if (o.width) return QSize(int(*o.width), std::max(1, int(int64_t(*o.width) * h / w)));
    if (o.height) return QSize(std::max(1, int(int64_t(*o.height) * w / h)), int(*o.height));
    return QSize(w, h);
}

void PlayerWindow::start() {
    const PlayerOptions &o = playback_.options();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (o.blackOutside && screen) {
        backdrop_ = std::make_unique<QWidget>(
            nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        backdrop_->setAttribute(Qt::WA_ShowWithoutActivating);
        backdrop_->setPalette(QPalette(Qt::black));
        backdrop_->setAutoFillBackground(true);
        backdrop_->setGeometry(screen->geometry());
        backdrop_->show();
    }
    // Centres on the primary screen only when neither /x nor /y was given, using the size set in
    // the constructor.
    if (!o.x && !o.y && screen) move(screen->availableGeometry().center() - rect().center());
    if (o.fullScreen != 0)
        showFullScreen();
    else
        show();
    raise();
    activateWindow();
    // A zero timeout runs the first advance from the event loop once the window is shown.
    timer_.start(0);
}

void PlayerWindow::takePicture() {
    const Picture &p = playback_.picture();
    // The image is reallocated only when the picture's size changes; otherwise its memory is
    // reused.
    if (image_.width() != int(p.width) || image_.height() != int(p.height))
        image_ = QImage(int(p.width), int(p.height), QImage::Format_RGB32);
    // Rows are copied one by one through scanLine at 4 bytes per pixel; nothing is copied when the
    // picture has no pixels or the image could not be made.
    if (!p.bgra.empty() && !image_.isNull())
        for (uint32_t y = 0; y < p.height; ++y)
            std::memcpy(image_.scanLine(int(y)), p.bgra.data() + size_t(y) * p.width * 4,
                        size_t(p.width) * 4);
}

void PlayerWindow::updateTitle() {
    std::string name = playback_.currentName();
    // Keeps only the part after the last '/', so "/work/clip.tav" shows as "clip.tav".
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const QString title = QStringLiteral("TaviPlay - ") + fromUtf8(name);
    // The title is set only when it changes, not on every tick.
    if (title != title_) setWindowTitle(title_ = title);
}

void PlayerWindow::advance() {
    if (done_) return;
    const TickResult r = playback_.tick();
    if (r.pictureChanged) takePicture();
    // With /q the overlay text can change on any tick, so the window repaints even without a new
    // picture.
    if (r.pictureChanged || playback_.options().statistics) update();
    if (r.finished || playback_.finished()) {
        finish();
        return;
    }
    updateTitle();
    // A long wait (opening at a slow simulated speed) is taken in steps.
    timer_.start(int(std::min<int64_t>((r.wait + 999) / 1000, 1000)));
}

void PlayerWindow::finish() {
    if (done_) return;
    done_ = true;
    timer_.stop();
    if (!playback_.error().empty())
        platform::showMessage(playback_.error(), "TaviPlay Error", platform::mb::IconError);
    if (backdrop_) backdrop_->hide();
    // close() reaches closeEvent with done_ already set, so finished is emitted only by the line
    // below.
    close();
    emit finished();
}

void PlayerWindow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!image_.isNull()) {
        // The picture is letterboxed: 320x240 in an 800x400 window becomes 533x400, placed 133
        // pixels from the left.
        const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                           fitted);
        painter.drawImage(target, image_);
    }
    if (!playback_.options().statistics) return;
    const QString text = fromUtf8(playback_.overlayText());
    const QRect area = rect().adjusted(6, 6, -6, -6);
    // Over a small picture the font shrinks until the longest line fits.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QRect box = QFontMetrics(font, this).boundingRect(area, Qt::AlignLeft | Qt::AlignTop, text);
    // The font shrinks by 10% per step, for at most 20 steps, and stops below 4 points.
    for (int step = 0; step < 20 && box.width() > area.width() && font.pointSizeF() > 4; ++step) {
        font.setPointSizeF(font.pointSizeF() * 0.9);
        box = QFontMetrics(font, this).boundingRect(area, Qt::AlignLeft | Qt::AlignTop, text);
    }
    // Clipping to the inset area keeps the backing within the 6-pixel margin.
    box = box.intersected(area);
    painter.setFont(font);
    // A black backing at alpha 160 of 255 keeps the white text readable over the picture.
    painter.fillRect(box.adjusted(-4, -3, 4, 3), QColor(0, 0, 0, 160));
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
}

void PlayerWindow::keyPressEvent(QKeyEvent *event) {
    PlayerKey key;
    switch (event->key()) {
        case Qt::Key_Space:
            key = PlayerKey::Pause;
            break;
        case Qt::Key_Period:
            key = PlayerKey::Skip;
            break;
        case Qt::Key_Escape:
            key = PlayerKey::Cancel;
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    // When pressKey returns true, the picture is retaken and the timer restarted at zero so the
    // key's effect shows at once.
    if (playback_.pressKey(key)) {
        if (playback_.finished()) {
            finish();
        } else {
            takePicture();
            update();
            timer_.start(0);
        }
    }
}

void PlayerWindow::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || done_) return;
    // Under a display without a window manager the window may never become
    // active; only a focus that was had can be lost.
    if (isActiveWindow()) {
        everActive_ = true;
        playback_.focusChanged(true);
    } else if (everActive_) {
        playback_.focusChanged(false);
    }
}

void PlayerWindow::closeEvent(QCloseEvent *event) {
    // A close from outside, such as the window manager, stops playback without showing its error.
    if (!done_) {
        playback_.stop();
        done_ = true;
        timer_.stop();
        if (backdrop_) backdrop_->hide();
        emit finished();
    }
    event->accept();
}

}  // namespace qel::player
