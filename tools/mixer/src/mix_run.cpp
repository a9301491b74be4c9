/*
 * Runs one mix from start to end. It checks the output path, opens the sound and picks the track,
 * then calls TaviMix with onMixMessage as its callback and turns the outcome into an exit status.
 * The callback gets no user pointer, so it reaches the run's MixState through the file-wide state
 * pointer. runMix sets that pointer just before the mix and clears it right after. The signal
 * handler only raises interrupted; the callback hands that back to the library on each status
 * call, and runMix reads it once the mix returns.
 */
#include "mix_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "mix_sound.h"
#include "qelutil_utilities.h"
#include "track_choice.h"

namespace qel::mixer {

namespace {

// Written only by the signal handler and read by the callback and runMix; sig_atomic_t keeps that
// access well defined from inside a handler.
volatile std::sig_atomic_t interrupted = 0;

void onSignal(int) {
    interrupted = 1;
}

// From here on Ctrl-C (or a termination request) cancels the mix.
void catchCancelSignals() {
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls the signal interrupts resume instead of failing with EINTR, so
    // a Ctrl-C is not turned into read or write errors.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void report(const std::string &text) {
    std::fprintf(stderr, "TaviMix: %s\n", text.c_str());
}

// The library's texts may run over several lines; each is reported as one.
std::string oneLine(const char *text) {
    std::string line;
    // Each newline becomes one space, except after a space already there or at the start; a
    // trailing newline leaves a trailing space, so "a\nb\n" gives "a b ".
    for (const char *p = text; *p; p++) {
        if (*p != '\n')
            line += *p;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    return line;
}

bool sameFile(const std::string &a, const std::string &b) {
    struct stat first, second;
    // Equal device and inode numbers mean two paths reach the same file, links included; a path
    // that stat cannot reach makes the answer false.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The output may be written: it is no folder and not the sound, and an
// existing file other than the video is replaced only with /o or when the
// user agrees on the terminal (without one to ask on, it is kept).
bool outputAllowed(const MixOptions &o, std::string &error) {
    struct stat info;
    if (::stat(o.output.c_str(), &info) != 0) return true;
    if (S_ISDIR(info.st_mode)) {
        error = "'" + o.output + "' is a folder";
        return false;
    }
    if (sameFile(o.output, o.sound)) {
        error = "the output '" + o.output + "' is the sound file";
        return false;
    }
    if (o.overwrite || sameFile(o.output, o.video)) return true;
    if (!isatty(0)) {
        error = "'" + o.output + "' exists; add /o to overwrite it";
        return false;
    }
    if (overwrite(o.output.c_str(), 0)) return true;
    error = "'" + o.output + "' exists and was kept";
    return false;
}

// What the library's callback reaches during the one mix of the run.
struct MixState {
    bool showProgress = false;
    std::vector<std::string> errors;
    std::chrono::steady_clock::time_point lastShown{};
    bool shown = false;
    uint32_t framesDone = 0;
};
MixState *state = nullptr;

uint32_t QEL_CALL onMixMessage(uint32_t kind, void *record, const char *text) {
    // Kind 2 carries an error text and no record; the text is kept to report after the mix, so it
    // does not break into the progress line.
    if (kind == 2) {
        state->errors.push_back(oneLine(text ? text : ""));
        return 0;
    }
    const auto &status = *static_cast<const TaviMixStatus *>(record);
    // The status frame is zero-based, so frame 41 means 42 frames done; the last value is the
    // count in the summary.
    state->framesDone = status.frame + 1;
    const auto now = std::chrono::steady_clock::now();
    // The line is redrawn at most every 250 ms, plus on the first status and on the last frame, so
    // it ends on, say, frame 300/300.
    if (state->showProgress &&
        (!state->shown || now - state->lastShown > std::chrono::milliseconds(250) ||
         status.frame + 1 == status.frames)) {
        std::fprintf(stderr, "\rTaviMix: frame %u/%u", status.frame + 1, status.frames);
        std::fflush(stderr);
        state->lastShown = now;
        state->shown = true;
    }
    // Once SIGINT or SIGTERM has arrived, every status call answers 1 instead of 0.
    return interrupted ? 1 : 0;
}

}  // namespace

int runMix(const MixOptions &o) {
    std::string error;
    MixSound sound;
    if (!outputAllowed(o, error) || !sound.open(o, error)) {
        report(error);
        return kExitFailed;
    }
    // A negative trackId means /t was not given; an unreadable track table gives an empty list and
    // so identifier 0.
    const uint32_t trackId =
        o.trackId >= 0 ? uint32_t(o.trackId) : freeTrackId(trackIdentifiers(o.video));
    std::printf("TaviMix: '%s' into track %u of '%s'\n", sound.description().c_str(), trackId,
                o.video.c_str());
    std::fflush(stdout);

    MixState mixState;
    mixState.showProgress = isatty(2) != 0;
    state = &mixState;
    // Installed only after the overwrite question, so Ctrl-C at that prompt still ends the program
    // the default way.
    catchCancelSignals();
    TaviAudioParams track = sound.params(trackId);
    const uint32_t size = TaviMix(o.video.c_str(), o.output.c_str(), o.forceRateNum, o.forceRateDen,
                                  o.start, 1, &track, onMixMessage);
    state = nullptr;
    if (mixState.shown) std::fputc('\n', stderr);

    for (const std::string &text : mixState.errors) report(text);
    // Library errors or a zero size come before a cancel, and a cancel comes before a sound read
    // failure.
    if (!mixState.errors.empty() || size == 0) return kExitFailed;
    if (interrupted) {
        report("cancelled: '" + o.output + "' was not written");
        return kExitCancelled;
    }
    if (sound.failed()) {
        report(sound.error() + " (the track is silent from there on)");
        return kExitFailed;
    }
    std::printf("TaviMix: wrote '%s': %u frames, %u bytes\n", o.output.c_str(), mixState.framesDone,
                size);
    return 0;
}

}  // namespace qel::mixer
