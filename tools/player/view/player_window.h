// TaviPlay's window: shows the picture of the Playback it drives, scaled to
// the window, with the statistics over it (/q); passes the keys and the
// focus on; placed and styled as the options say. When playback ends the
// window shows the error, if any, and closes.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "playback.h"

namespace qel::player {

class PlayerWindow : public QWidget {
    Q_OBJECT

public:
    explicit PlayerWindow(Playback &playback, QWidget *parent = nullptr);
    ~PlayerWindow() override;

    // Shows the window (and the black backdrop of /r) and starts playing.
    void start();
    // Runs playback's next step now; the timer calls it, tests may too.
    void advance();
    // The picture shown last, at the picture's own size.
    const QImage &image() const { return image_; }
    // The window's client size for a picture of this size under the options.
    static QSize clientSize(const PlayerOptions &options, QSize picture);

signals:
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void takePicture();
    void finish();
    void updateTitle();

    Playback &playback_;
    QTimer timer_;
    QImage image_;
    QString title_;
    bool everActive_ = false;
    bool done_ = false;
    std::unique_ptr<QWidget> backdrop_;
};

}  // namespace qel::player
