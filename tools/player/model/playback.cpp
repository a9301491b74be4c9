/*
 * Plays the list one file at a time through an OpenFile that owns the decoder, frame index,
 * simulated drive and prefetcher: openFile builds it, beginFile starts sound and drive once the
 * drive's opening delay has passed, and endFile drops it and opens the next name, wrapping into
 * another loop. Each tick() feeds the sound, reads the playing time from mediaNow and passes
 * frames through passFrame or jumpToKeyFrame, waiting, stalling or skipping as start and arrival
 * times require. Every passed frame goes through account. Pause, focus and stalls all meet in
 * setHold, the one place that freezes and releases the clock.
 */
#include "playback.h"

#include <algorithm>

#include "file_prefetch.h"
#include "model/frame_index.h"
#include "platform/audio_out.h"
#include "qelutil_tavidec.h"
#include "simulated_drive.h"

namespace qel::player {
namespace {

constexpr int64_t kIdleWait = 50000;      // while paused
constexpr int64_t kSoundWait = 20000;     // longest wait while sound must be fed
constexpr int64_t kSilentWait = 50000;    // longest wait without sound
// One second of sound is kept queued; at 44100 Hz feedAudio turns this into 44100 frames ahead.
constexpr int64_t kSoundAhead = 1000000;  // sound queued ahead of what plays
// After this many frames in one tick without a shown picture, tick returns with no wait so the
// window gets a turn.
constexpr int kMaxFramesPerTick = 16;     // frames passed before the window gets a turn
constexpr size_t kSoundBlock = 4096;      // values decoded at a time

std::string baseName(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

struct Playback::OpenFile {
    ~OpenFile() {
        prefetch.close();
        if (decoder) TaviDecClose(decoder);
    }

    std::string name;
    TaviDecoder *decoder = nullptr;
    TaviDecInfo info{};
    analysis::TFrameIndex index;
    uint32_t frames = 0;
    FrameRate rate;
    PictureGeometry geometry{};
    uint64_t headerBytes = 0;
    // ends[i] is the sum of the record sizes of frames 0 to i, so headerBytes + ends[i] is the
    // file offset just past frame i's record.
    std::vector<uint64_t> ends;  // record ends, from the first record's start
    std::unique_ptr<SimulatedDrive> drive;
    FilePrefetch prefetch;

    bool sound = false;
    uint32_t track = 0, sampleRate = 0, channels = 0;
    bool trackEnded = false;
    std::vector<int16_t> pending;  // decoded values the output has not taken yet
    std::string soundText;

    uint32_t cursor = 0;  // the next frame to pass
    bool started = false;
    int64_t readyAt = 0;
    int64_t startClock = 0;  // without sound: the clock when the first frame began
    int64_t heldTotal = 0;   // without sound: time the clock stood still

    bool key(uint32_t frame) const {
        // Bit 0 of the index entry marks a key frame; a frame beyond the index counts as not key.
        return frame < index.Entries.size() && (index.Entries[frame] & 1) != 0;
    }
};

Playback::Playback(PlayerOptions options, Clock &clock, platform::AudioOutput *audio)
    : options_(std::move(options)), clock_(clock), audio_(audio) {}

Playback::~Playback() {
    if (file_ && file_->sound && file_->started) audio_->stop();
}

bool Playback::open() {
    if (options_.names.empty()) {
        fail("no Tavi file to play");
        return false;
    }
    return openFile(clock_.now());
}

void Playback::report(FrameEvent::Kind kind, uint32_t frame, int64_t now, int64_t media,
                      int64_t wait) {
    if (!observer_) return;
    FrameEvent event{kind};
    event.file = fileIndex_;
    event.loop = loop_;
    event.frame = frame;
    event.clock = now;
    event.media = media;
    event.wait = wait;
    observer_(event);
}

bool Playback::openFile(int64_t now) {
    auto f = std::make_unique<OpenFile>();
    f->name = options_.names[fileIndex_];
    char message[512] = "";
    f->decoder = TaviDecOpen(f->name.c_str(), TAVIDEC_PIXELS, message, sizeof message);
    if (!f->decoder) {
        const std::string why = message;
        fail(why.find(f->name) != std::string::npos ? why : f->name + ": " + why);
        return false;
    }
    TaviDecGetInfo(f->decoder, &f->info);
    const analysis::ReadError indexError = analysis::ReadFrameIndex(f->name, f->index);
    if (indexError != analysis::ReadError::None) {
        fail(f->name + ": " + std::string(analysis::Describe(indexError)));
        return false;
    }
    const TaviDecInfo &info = f->info;
    // Plays only the frames that both the decoder and the index report, so the per-frame tables
    // built below cover every frame played.
    f->frames = std::min<uint32_t>(info.framesPresent, uint32_t(f->index.FrameCount));
    f->rate = options_.rateMode == RateMode::Fixed
                  ? FrameRate{options_.rateNum, options_.rateDen}
                  : FrameRate{info.frameRateNum, info.frameRateDen};
    f->geometry = {info.width, info.height, info.pictureWidth, info.pictureHeight};
    // Offset of the first frame record, from the track count and the declared frame count: 2
    // tracks and 99 declared frames give 44 + 24 + 400 = 468.
    f->headerBytes = 44 + 12 * uint64_t(info.trackCount) + 4 * (uint64_t(info.framesDeclared) + 1);
    uint64_t end = 0;
    // A running total of the record sizes: sizes 100, 50 and 70 give ends 100, 150 and 220.
    for (uint32_t i = 0; i < f->frames; ++i) f->ends.push_back(end += f->index.SizeOf(i));

    f->drive = std::make_unique<SimulatedDrive>(options_.readSpeed, options_.readAhead, f->ends);
    f->readyAt = now + f->drive->open(f->headerBytes, !options_.noFillOnOpen, options_.preload);
    // When the prefetcher can't open the file, playback goes on without reading ahead; /p reads
    // the whole file, otherwise the header plus one read-ahead is read unless /g.
    if (f->prefetch.open(f->name, options_.readAhead, !options_.singleThreadedReading)) {
        if (options_.preload)
            f->prefetch.readUpTo(UINT64_MAX);
        else if (!options_.noFillOnOpen)
            f->prefetch.readUpTo(f->headerBytes + options_.readAhead);
    }

    if (!audio_) {
        f->soundText = "none";
    } else if (options_.rateMode != RateMode::File) {
        f->soundText = "none (/f)";
    } else if (options_.soundTrack == 0) {
        f->soundText = "none (/t0)";
    } else if (options_.soundTrack > info.trackCount) {
        f->soundText = "none: the file has " + std::to_string(info.trackCount) + " sound tracks";
        // The note is given only in the first round, and not when track 1 was asked of a file with
        // no tracks at all.
        if ((info.trackCount != 0 || options_.soundTrack != 1) && loop_ == 0)
            notes_.push_back(f->name + " has " + std::to_string(info.trackCount) +
                             " sound tracks, so track " + std::to_string(options_.soundTrack) +
                             " can't play; it plays without sound");
    } else {
        TaviDecTrack track{};
        TaviDecGetTrack(f->decoder, options_.soundTrack - 1, &track);
        f->sound = true;
        f->track = options_.soundTrack - 1;
        f->sampleRate = track.sampleRate;
        f->channels = track.channels;
        f->soundText = audio_->name() + ", track " + std::to_string(options_.soundTrack);
    }

    // A black picture of the new file's size stands until its first frame is shown, and the rate
    // window starts over with each file.
    picture_ = BlackPicture(f->geometry, options_.pictureMode);
    recent_.clear();
    ++stats_.filesPlayed;
    file_ = std::move(f);
    report(FrameEvent::FileOpened, 0, now, 0);
    return true;
}

void Playback::beginFile(int64_t now) {
    OpenFile &f = *file_;
    f.started = true;
    f.startClock = now;
    f.heldTotal = 0;
    // If the clock is already held, the hold is counted from now, so time paused before the file
    // began does not delay its clock.
    if (held_) heldSince_ = now;
    if (f.sound) {
        std::string why;
        if (audio_->start(f.sampleRate, f.channels, why)) {
            if (held_) audio_->setPaused(true);
        } else {
            // When the output can't start, the file falls back to the clock timing and says why in
            // the overlay and, in the first round, in the notes.
            f.sound = false;
            f.soundText = "none: " + why;
            if (loop_ == 0) notes_.push_back(f.name + ": " + why + "; it plays without sound");
        }
    }
    f.drive->start(now);
}

void Playback::endFile(int64_t now) {
    if (file_) {
        report(FrameEvent::FileEnded, file_->cursor, now, 0);
        if (file_->sound && file_->started) audio_->stop();
        file_.reset();
    }
    stalled_ = false;
    setHold(now);
    if (++fileIndex_ >= options_.names.size()) {
        fileIndex_ = 0;
        ++loop_;
        // A whole round with no frame passed ends playback even when looping without end, so a
        // list of empty files can't loop forever.
        const bool nothingPlayed = framesThisRound_ == 0;
        framesThisRound_ = 0;
        if ((options_.loops != 0 && loop_ >= options_.loops) || nothingPlayed) {
            finished_ = true;
            return;
        }
    }
    openFile(now);
}

void Playback::fail(const std::string &message) {
    error_ = message;
    finished_ = true;
    if (file_ && file_->sound && file_->started) audio_->stop();
    file_.reset();
}

int64_t Playback::mediaNow() {
    const OpenFile &f = *file_;
    // With sound, the playing time is what the output has played: 44100 frames at 44100 Hz give
    // 1,000,000 microseconds.
    if (f.sound) return int64_t(audio_->framesPlayed() * 1000000u / f.sampleRate);
    const int64_t now = clock_.now();
    // Without sound: the time since beginFile less the held time already totalled and, while held,
    // less the hold still running, so the value stands still during a hold.
    return now - f.startClock - f.heldTotal - (held_ ? now - heldSince_ : 0);
}

// The clock stands still while paused by the user or the focus, or waiting
// for data.
void Playback::setHold(int64_t now) {
    const bool hold = userPaused_ || focusPaused_ || stalled_;
    if (hold == held_) return;
    held_ = hold;
    // Held time is added only for a started file; before the start, beginFile sets heldTotal to 0
    // and restarts heldSince_ anyway.
    if (hold)
        heldSince_ = now;
    else if (file_ && file_->started)
        file_->heldTotal += now - heldSince_;
    if (file_ && file_->sound && file_->started) audio_->setPaused(hold);
}

bool Playback::feedAudio() {
    OpenFile &f = *file_;
    if (!f.sound) return true;
    const uint64_t ahead = uint64_t(kSoundAhead) * f.sampleRate / 1000000u;
    for (;;) {
        if (f.pending.empty()) {
            const uint64_t queued = audio_->framesWritten() - audio_->framesPlayed();
            if (queued >= ahead) return true;
            // Asks for what fills the queue up to ahead, in values across all channels and at most
            // kSoundBlock: 44100 Hz stereo with 40000 queued wants 8200 values, capped to 4096.
            const size_t wanted =
                size_t(std::min<uint64_t>((ahead - queued) * f.channels, kSoundBlock));
            f.pending.resize(wanted);
            int32_t got = 0;
            if (!f.trackEnded) {
                got = TaviDecAudio(f.decoder, f.track, f.pending.data(), uint32_t(wanted));
                if (got < 0) {
                    fail(f.name + ": " + TaviDecError(f.decoder));
                    return false;
                }
                f.trackEnded = got == 0;
            }
            if (f.trackEnded) {  // silence keeps the clock going to the last frame's end
                std::fill(f.pending.begin(), f.pending.end(), 0);
                // The silence is cut to whole channel frames: 4096 values for 3 channels give
                // 4095.
                got = int32_t(wanted - wanted % f.channels);
            }
            f.pending.resize(size_t(got));
        }
        const size_t taken = audio_->write(f.pending.data(), f.pending.size());
        // The output may take only part of the block; the rest stays pending for the next pass or
        // the next call.
        f.pending.erase(f.pending.begin(), f.pending.begin() + ptrdiff_t(taken));
        if (taken == 0) return true;  // the output is full
    }
}

bool Playback::arrived(uint32_t frame, int64_t now) const {
    return file_->drive->arrival(frame) <= now;
}

void Playback::stall(uint32_t frame, int64_t now) {
    stalled_ = true;
    stallUntil_ = file_->drive->arrival(frame);
    ++stats_.stalls;
    stats_.stallMicros += stallUntil_ - now;
    report(FrameEvent::Stalled, frame, now, mediaNow(), stallUntil_ - now);
    setHold(now);
}

// Counts frame as played (shown or skipped) and frees its data.
void Playback::account(uint32_t frame, int64_t now) {
    OpenFile &f = *file_;
    const uint32_t bytes = f.index.SizeOf(frame);
    stats_.bytesPlayed += bytes;
    stats_.playedMicros += FrameDuration(frame, f.rate);
    ++framesThisRound_;
    const int64_t start = FrameStart(frame, f.rate);
    // Keeps the frames that start within the last second of media time: at 25 fps, passing frame
    // 50 (start 2,000,000) drops frame 25 (start 1,000,000) and all before it, leaving 25 entries.
    recent_.emplace_back(start, bytes);
    while (!recent_.empty() && recent_.front().first <= start - 1000000) recent_.pop_front();
    f.drive->consume(frame, now);
    // Tells the prefetcher that playback has reached the end of this frame's record, so it may
    // read up to one read-ahead beyond.
    f.prefetch.reached(f.headerBytes + f.ends[frame]);
}

// Decodes the frame under the cursor and shows it or not: 1 done, 0 the
// file has no more frames, -1 failed.
int Playback::passFrame(bool show, int64_t now, int64_t media) {
    OpenFile &f = *file_;
    TaviDecFrame frame{};
    const int32_t result = TaviDecNextFrame(f.decoder, &frame);
    if (result < 0) {
        fail(f.name + ": " + TaviDecError(f.decoder));
        return -1;
    }
    if (result == 0) {
        // The decoder ran out before the index: frames is cut to the cursor so that tick's
        // end-of-file branch takes over.
        f.frames = f.cursor;
        return 0;
    }
    const uint32_t number = f.cursor++;
    account(number, now);
    if (show) {
        MakeDisplayPicture(frame.pixels, f.geometry, options_.pictureMode, options_.grayscale,
                           picture_);
        ++stats_.framesShown;
        report(FrameEvent::Shown, number, now, media);
    } else {
        ++stats_.framesSkipped;
        report(FrameEvent::Skipped, number, now, media);
    }
    return 1;
}

// When a later key frame is already due (and its data there), goes to it
// without decoding the frames in between.
bool Playback::jumpToKeyFrame(int64_t media, int64_t now) {
    OpenFile &f = *file_;
    uint32_t target = 0;
    // Scans the frames after the cursor that are already due and keeps the last key frame among
    // them; 0 means none, as the scan starts past the cursor.
    for (uint32_t i = f.cursor + 1; i < f.frames && FrameStart(i, f.rate) <= media; ++i)
        if (f.key(i)) target = i;
    // Cursor 10, media at frame 17's start, keys at 12 and 16: the target is 16, and the jump is
    // made only if its data has arrived.
    if (target == 0 || !arrived(target, now)) return false;
    if (TaviDecSeekKey(f.decoder, target) != int32_t(target)) {
        fail(f.name + ": " + TaviDecError(f.decoder));
        // Returns true after a failure so that tick sees finished_ and stops.
        return true;
    }
    // The frames in between count as skipped without being decoded, since the decoder already
    // stands at target.
    for (; f.cursor < target; ++f.cursor) {
        account(f.cursor, now);
        ++stats_.framesSkipped;
        report(FrameEvent::Skipped, f.cursor, now, media);
    }
    return true;
}

TickResult Playback::tick() {
    TickResult r;
    if (finished_) {
        r.finished = true;
        return r;
    }
    const int64_t now = clock_.now();
    // Opens lazily when open() was not called; after a failed open or a stop, finished_ has
    // already returned above.
    if (!file_ && !open()) {  // open() was not called
        r.finished = true;
        return r;
    }
    if (!file_->started) {
        if (now < file_->readyAt) {
            r.wait = file_->readyAt - now;
            return r;
        }
        beginFile(now);
    }
    if (stalled_ && now >= stallUntil_) {
        stalled_ = false;
        setHold(now);
    }
    if (stalled_) {
        r.wait = stallUntil_ - now;
        return r;
    }
    if (paused()) {
        r.wait = kIdleWait;
        return r;
    }
    if (options_.singleThreadedReading) file_->prefetch.pump();
    const bool fast = options_.rateMode == RateMode::Fast;
    const bool skipping = !options_.noSkip && !fast;
    const auto waitFor = [&](int64_t micros) {
        const int64_t longest = file_->sound ? kSoundWait : kSilentWait;
        // The waits are capped so that feedAudio runs at least every 20 ms with sound and every 50
        // ms without.
        return std::clamp<int64_t>(micros, 0, longest);
    };
    for (int passed = 0; passed < kMaxFramesPerTick; ++passed) {
        if (!feedAudio()) break;
        OpenFile &f = *file_;
        const int64_t media = mediaNow();
        if (f.cursor >= f.frames) {  // the last frame's time runs out, then the next file
            const int64_t end = FrameStart(f.frames, f.rate);
            // The file ends only once the last frame's duration has run out: 100 frames at 25 fps
            // end at 4,000,000 microseconds.
            if (!fast && media < end) {
                r.wait = waitFor(end - media);
                return r;
            }
            endFile(now);
            break;
        }
        if (!fast && media < FrameStart(f.cursor, f.rate)) {
            r.wait = waitFor(FrameStart(f.cursor, f.rate) - media);
            return r;
        }
        if (!arrived(f.cursor, now)) {
            stall(f.cursor, now);
            r.wait = stallUntil_ - now;
            return r;
        }
        if (skipping && jumpToKeyFrame(media, now)) {
            if (finished_) break;
            continue;
        }
        // A frame whose successor is already due is decoded but not shown, so decoding catches up
        // with the clock.
        const bool late = skipping && FrameStart(f.cursor + 1, f.rate) <= media;
        const int result = passFrame(!late, now, media);
        if (result < 0) break;
        if (result > 0 && !late) {
            r.pictureChanged = true;
            // The wait until the next frame's start is measured afresh, since decoding the frame
            // took time.
            r.wait = fast ? 0 : waitFor(FrameStart(f.cursor, f.rate) - mediaNow());
            return r;
        }
    }
    r.finished = finished_;
    r.wait = 0;
    return r;
}

bool Playback::pressKey(PlayerKey key) {
    if (finished_) return false;
    const int64_t now = clock_.now();
    switch (key) {
        case PlayerKey::Pause:
            if (options_.disabledKeys & kDisablePause) return false;
            userPaused_ = !userPaused_;
            setHold(now);
            return true;
        case PlayerKey::Skip:
            if (options_.disabledKeys & kDisableSkip) return false;
            // Skipping ends the current file as if it had run out, so it also counts toward the
            // loops.
            endFile(now);
            return true;
        case PlayerKey::Cancel:
            if (options_.disabledKeys & kDisableCancel) return false;
            stop();
            return true;
    }
    return false;
}

void Playback::stop() {
    if (finished_) return;
    cancelled_ = true;
    finished_ = true;
    if (file_ && file_->sound && file_->started) audio_->stop();
    file_.reset();
}

void Playback::focusChanged(bool focused) {
    if (options_.playUnfocused || finished_) return;
    focusPaused_ = !focused;
    setHold(clock_.now());
}

std::string Playback::currentName() const {
    if (file_) return file_->name;
    // Without an open file this is the name at fileIndex_: the file whose open failed, or the one
    // that comes next.
    return options_.names.empty() ? std::string() : options_.names[fileIndex_];
}

std::string Playback::overlayText() const {
    PlayPosition p;
    p.name = baseName(currentName());
    p.files = uint32_t(options_.names.size());
    p.file = fileIndex_;
    p.loops = options_.loops;
    p.loop = loop_;
    p.paused = paused();
    p.stalled = stalled_;
    if (file_) {
        const OpenFile &f = *file_;
        p.frame = f.cursor == 0 ? 0 : f.cursor - 1;
        p.frames = f.frames;
        p.key = f.key(p.frame);
        p.sound = f.soundText;
        // Bytes per second over the frames of the last second (fewer at the start).
        uint64_t bytes = 0;
        for (const auto &[start, size] : recent_) bytes += size;
        if (!recent_.empty()) {
            // The span runs from the first kept frame's start to the end of the last: 25 frames at
            // 25 fps give 960,000 + 40,000 = 1,000,000 microseconds.
            const int64_t span =
                recent_.back().first - recent_.front().first + FrameDuration(f.cursor - 1, f.rate);
            p.recentRate = uint64_t((unsigned __int128)bytes * 1000000u / uint64_t(span));
        }
    }
    return OverlayText(stats_, p);
}

}  // namespace qel::player
