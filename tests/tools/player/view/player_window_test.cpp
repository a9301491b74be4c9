// TaviPlay's window on the offscreen platform, driven by a manual clock with
// the null sound output (and once on the real clock, measured): it shows the
// decoder's pictures, passes the keys on, is placed and styled as the
// switches say, and closes with the decoder's message on a damaged file.
#include "player_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/messages.h"
#include "player_clips.h"

namespace qel::player {
namespace {

using testing::Harness;
using testing::OptionsOf;
using testing::ShortClip;
using testing::SoundClip;

QApplication &App() {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "test_tools_player_view";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);  // never destroyed: see Qt's globals
    return *app;
}

// A window on a harness's playback.
struct Player {
    explicit Player(const std::vector<std::string> &args) : h(OptionsOf(args)) {
        App();
        opened = h.playback.open();
        window = std::make_unique<PlayerWindow>(h.playback);
    }
    // Moves the clock and lets the window take its turn until it is done.
    void play(int64_t step = 10000, int64_t limit = 30000000) {
        for (int64_t spent = 0; spent < limit && !h.playback.finished(); spent += step) {
            h.clock.advance(step);
            window->advance();
        }
        window->advance();
    }
    Harness h;
    bool opened = false;
    std::unique_ptr<PlayerWindow> window;
};

TEST(PlayerWindow, PlaysTheFileAndClosesAtItsEnd) {
    Player p({SoundClip()});
    ASSERT_TRUE(p.opened);
    QSignalSpy finished(p.window.get(), &PlayerWindow::finished);
    p.window->start();
    EXPECT_TRUE(p.window->isVisible());
    EXPECT_EQ(p.window->windowTitle(), "TaviPlay - sound.tav");
    EXPECT_EQ(p.window->size(), QSize(64, 48));
    p.play();
    EXPECT_EQ(p.h.framesOf(FrameEvent::Shown), testing::Range(0, 40));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(p.window->isVisible());
    // The window holds the last picture, pixel for pixel.
    const std::vector<uint8_t> last = testing::DecodeAll(SoundClip()).back();
    const QImage &image = p.window->image();
    ASSERT_EQ(image.size(), QSize(64, 48));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint8_t *px = last.data() + (size_t(y) * 64 + x) * 4;
            ASSERT_EQ(image.pixel(x, y), qRgb(px[2], px[1], px[0])) << x << "," << y;
        }
}

// Real time, measured and reported rather than asserted: the window's own
// timer on the steady clock, with the null sound output as the clock. The
// report gives how late each frame showed against its time (from the first
// frame), the worst and mean, and the frame rate reached; the test asserts
// only that every frame was passed, in order.
TEST(PlayerWindow, RealTimePlaybackIsMeasuredAgainstTheFrameRate) {
    App();
    SteadyClock clock;
    platform::NullAudioOutput audio([&clock] { return clock.now(); });
    Playback playback(OptionsOf({SoundClip()}), clock, &audio);
    std::vector<FrameEvent> passed;
    playback.setObserver([&](const FrameEvent &e) {
        if (e.kind == FrameEvent::Shown || e.kind == FrameEvent::Skipped) passed.push_back(e);
    });
    ASSERT_TRUE(playback.open());
    PlayerWindow window(playback);
    QEventLoop loop;
    QObject::connect(&window, &PlayerWindow::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);  // a hung player fails, not hangs
    window.start();
    loop.exec();
    ASSERT_TRUE(playback.finished());
    ASSERT_EQ(passed.size(), 40u);
    std::vector<int64_t> lateness;
    for (uint32_t f = 0; f < passed.size(); ++f) {
        EXPECT_EQ(passed[f].frame, f);
        if (passed[f].kind == FrameEvent::Shown)
            lateness.push_back(passed[f].clock - passed[0].clock - FrameStart(f, {25, 1}));
    }
    int64_t worst = 0, sum = 0;
    for (const int64_t late : lateness) {
        worst = std::max(worst, late);
        sum += late;
    }
    const double seconds = double(passed.back().clock - passed.front().clock) / 1e6;
    const double rate = 39.0 / seconds;
    const std::string report =
        "40 frames at 25 per second: " + std::to_string(lateness.size()) + " shown, " +
        std::to_string(40 - lateness.size()) + " skipped; lateness worst " + std::to_string(worst) +
        " us, mean " + std::to_string(sum / int64_t(lateness.size())) + " us; frames 0 to 39 in " +
        std::to_string(seconds) + " s (" + std::to_string(rate) + " frames per second)";
    std::printf("[ measured ] %s\n", report.c_str());
    RecordProperty("real_time_playback", report);
}

TEST(PlayerWindow, KeysPauseSkipAndCancel) {
    Player p({SoundClip(), ShortClip()});
    ASSERT_TRUE(p.opened);
    QSignalSpy finished(p.window.get(), &PlayerWindow::finished);
    p.window->start();
    p.play(10000, 100000);
    QTest::keyClick(p.window.get(), Qt::Key_Space);
    EXPECT_TRUE(p.h.playback.paused());
    QTest::keyClick(p.window.get(), Qt::Key_Space);
    EXPECT_FALSE(p.h.playback.paused());
    QTest::keyClick(p.window.get(), Qt::Key_Period);
    EXPECT_EQ(p.h.playback.currentName(), ShortClip());
    QTest::keyClick(p.window.get(), Qt::Key_Escape);
    EXPECT_TRUE(p.h.playback.cancelled());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(p.window->isVisible());

    // /u7: the keys do nothing, and closing the window still ends playback.
    Player locked({ShortClip(), "/u7"});
    locked.window->start();
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Period, Qt::Key_Escape})
        QTest::keyClick(locked.window.get(), key);
    EXPECT_FALSE(locked.h.playback.paused());
    EXPECT_FALSE(locked.h.playback.finished());
    EXPECT_TRUE(locked.window->isVisible());
    locked.window->close();
    EXPECT_TRUE(locked.h.playback.finished());
}

// The window as it shows the same moment of playback with the arguments.
QImage Shot(const std::vector<std::string> &args) {
    Player p(args);
    p.window->start();
    p.play(10000, 200000);
    return p.window->grab().toImage();
}

// Pixels in a part of the window where two shots differ.
int Differing(const QImage &a, const QImage &b, QRect area) {
    int differing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

// Over a wide window and over one narrower than the statistics' lines at
// their usual size: the text and its shade are there, and they end inside
// the window.
TEST(PlayerWindow, TheStatisticsAreDrawnOverThePictureWhenAsked) {
    for (const int width : {640, 240}) {
        SCOPED_TRACE(width);
        const std::string size = "/w" + std::to_string(width);
        const QImage plain = Shot({SoundClip(), size});
        const QImage statistics = Shot({SoundClip(), size, "/q"});
        ASSERT_EQ(plain.size(), QSize(width, width * 3 / 4));
        ASSERT_EQ(statistics.size(), plain.size());
        EXPECT_GT(Differing(plain, statistics, QRect(0, 0, width / 2, 40)), width * 10);
        EXPECT_EQ(Differing(plain, statistics, QRect(width - 2, 0, 2, plain.height())), 0);
    }
}

TEST(PlayerWindow, PlacementAndStyleFollowTheSwitches) {
    const struct {
        std::vector<std::string> args;
        std::function<bool(PlayerWindow &)> holds;
        const char *what;
    } cases[] = {
        {{"/i1"},
         [](PlayerWindow &w) {
             return (w.windowFlags() & Qt::CustomizeWindowHint) &&
                    !(w.windowFlags() & Qt::WindowTitleHint) &&
                    !(w.windowFlags() & Qt::FramelessWindowHint);
         },
         "thick border, no title bar"},
        {{"/i2"},
         [](PlayerWindow &w) { return bool(w.windowFlags() & Qt::FramelessWindowHint); },
         "no title bar or border"},
        {{"/i100"},
         [](PlayerWindow &w) { return bool(w.windowFlags() & Qt::WindowStaysOnTopHint); },
         "always on top"},
        {{"/w128"}, [](PlayerWindow &w) { return w.size() == QSize(128, 96); }, "width only"},
        {{"/w100", "/h30"}, [](PlayerWindow &w) { return w.size() == QSize(100, 30); }, "both"},
        {{"/x10", "/y20"}, [](PlayerWindow &w) { return w.pos() == QPoint(10, 20); }, "place"},
        {{"/c"}, [](PlayerWindow &w) { return w.cursor().shape() == Qt::BlankCursor; }, "cursor"},
        {{"/d108"}, [](PlayerWindow &w) { return w.isFullScreen(); }, "full screen"},
        {{"/r"},
         [](PlayerWindow &w) {
             for (QWidget *other : QApplication::topLevelWidgets())
                 if (other != &w && other->isVisible() &&
                     other->palette().color(QPalette::Window) == Qt::black &&
                     other->windowFlags() & Qt::FramelessWindowHint)
                     return true;
             return false;
         },
         "black outside"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {SoundClip()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Player p(args);
        p.window->start();
        EXPECT_TRUE(c.holds(*p.window));
        p.window->close();
    }
}

TEST(PlayerWindow, ADamagedFileShowsTheDecodersMessageAndCloses) {
    const std::string path = testing::WithDamagedPlane(ShortClip(), 3, "damaged-window.tav");
    platform::ScriptedMessageBoxes boxes;
    Player p({path});
    ASSERT_TRUE(p.opened);
    QSignalSpy finished(p.window.get(), &PlayerWindow::finished);
    p.window->start();
    p.play();
    EXPECT_EQ(p.h.framesOf(FrameEvent::Shown), testing::Range(0, 3));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, "TaviPlay Error");
    EXPECT_EQ(boxes.shown()[0].text, p.h.playback.error());
    EXPECT_NE(boxes.shown()[0].text.find(path + ": frame 3"), std::string::npos)
        << boxes.shown()[0].text;
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(p.window->isVisible());
}

}  // namespace
}  // namespace qel::player
