// Playback of a list of Tavi files: which frame is due, which are skipped
// to keep up, when playback waits for data, pauses, loops and moves on. The
// sound, when there is sound, is the clock: a frame is due when the sound
// played so far reaches its start time. Without sound (no track, /t0, /f)
// the clock is the injected Clock, less the time spent paused or waiting.
//
// The window calls tick() whenever the time it asked for has passed and
// shows picture() when it changed; keys and the focus come through
// pressKey() and focusChanged(). Nothing here blocks or sleeps.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display_picture.h"
#include "frame_timing.h"
#include "play_clock.h"
#include "play_statistics.h"
#include "player_options.h"

namespace qel::platform {
class AudioOutput;
}

namespace qel::player {

enum class PlayerKey { Pause, Skip, Cancel };

// One thing playback did, for observers (tests, the window's caption).
struct FrameEvent {
    enum Kind { FileOpened, Shown, Skipped, Stalled, FileEnded };
    Kind kind;
    uint32_t file = 0;   // place in the list
    uint32_t loop = 0;   // round through the list, from 0
    uint32_t frame = 0;  // Shown, Skipped, Stalled
    int64_t clock = 0;   // the Clock's time
    int64_t media = 0;   // playing time of the file
    int64_t wait = 0;    // Stalled: how long playback waits for the data
};

struct TickResult {
    bool pictureChanged = false;
    bool finished = false;
    int64_t wait = 0;  // microseconds until tick() should run again
};

class Playback {
public:
    // audio: where the sound goes; null plays every file without sound.
    Playback(PlayerOptions options, Clock &clock, platform::AudioOutput *audio);
    ~Playback();
    Playback(const Playback &) = delete;
    Playback &operator=(const Playback &) = delete;

    // Opens the first file; false, with error(), when it can't be played.
    bool open();
    TickResult tick();
    // False when the key is disabled (/u) or does nothing now.
    bool pressKey(PlayerKey key);
    void focusChanged(bool focused);
    // Ends playback whatever /u says (the window was closed).
    void stop();

    bool finished() const { return finished_; }
    bool cancelled() const { return cancelled_; }
    bool paused() const { return userPaused_ || focusPaused_; }
    // The decoder's message (with the file's name) that ended playback.
    const std::string &error() const { return error_; }
    // Things worth telling that did not stop playback (from the first round).
    const std::vector<std::string> &notes() const { return notes_; }
    const Picture &picture() const { return picture_; }
    const PlayerOptions &options() const { return options_; }
    const PlayStatistics &statistics() const { return stats_; }
    std::string overlayText() const;
    std::string summaryText() const { return SummaryText(stats_); }
    std::string currentName() const;

    void setObserver(std::function<void(const FrameEvent &)> observer) {
        observer_ = std::move(observer);
    }

private:
    struct OpenFile;

    bool openFile(int64_t now);
    void beginFile(int64_t now);
    void endFile(int64_t now);
    void fail(const std::string &message);
    int64_t mediaNow();
    void setHold(int64_t now);
    bool feedAudio();
    bool arrived(uint32_t frame, int64_t now) const;
    void stall(uint32_t frame, int64_t now);
    int passFrame(bool show, int64_t now, int64_t media);
    void account(uint32_t frame, int64_t now);
    bool jumpToKeyFrame(int64_t media, int64_t now);
    void report(FrameEvent::Kind kind, uint32_t frame, int64_t now, int64_t media,
                int64_t wait = 0);

    PlayerOptions options_;
    Clock &clock_;
    platform::AudioOutput *audio_;
    std::unique_ptr<OpenFile> file_;
    uint32_t fileIndex_ = 0;
    uint32_t loop_ = 0;
    uint64_t framesThisRound_ = 0;  // frames passed since the list last began

    bool finished_ = false, cancelled_ = false;
    bool userPaused_ = false, focusPaused_ = false;
    bool stalled_ = false;
    int64_t stallUntil_ = 0;
    bool held_ = false;  // the clock stands still
    int64_t heldSince_ = 0;

    std::string error_;
    std::vector<std::string> notes_;
    Picture picture_;
    PlayStatistics stats_;
    std::deque<std::pair<int64_t, uint32_t>> recent_;  // start and bytes of the last frames
    std::function<void(const FrameEvent &)> observer_;
};

}  // namespace qel::player
