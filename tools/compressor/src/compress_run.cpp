// The compressor's run: input, plan, sound, output checks, then every frame
// through the encoder library.
#include "compress_run.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cancel.h"
#include "crop.h"
#include "frame_plan.h"
#include "hints.h"
#include "media/input/video_input.h"
#include "output_check.h"
#include "progress.h"
#include "scene_change.h"
#include "sound_track.h"
#include "tavimake.h"

namespace qel::compressor {

namespace {

using media::input::Picture;
using media::input::VideoInput;

// Every message goes to stderr as one line prefixed "Tavi: ".
void report(const std::string &text) {
    std::fprintf(stderr, "Tavi: %s\n", text.c_str());
}

// The library's texts may run over several lines; each is printed as one.
std::string oneLine(const char *text) {
    std::string line;
    // A newline becomes one blank unless the line is still empty or already ends in a blank, and
    // trailing blanks are then dropped: "a\n\nb\n" gives "a b".
    for (const char *p = text; *p; p++) {
        if (*p == '\n') {
            if (!line.empty() && line.back() != ' ') line += ' ';
        } else {
            line += *p;
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// What the encoder's callback reaches: one run at a time.
struct CallbackState {
    Progress *progress = nullptr;
    // Set when the library sent an error message, so compress does not report the failure a second
    // time and still fails the run.
    bool errorReported = false;
    // Only grows: a status frame not above it is ignored, so the progress never goes backwards.
    uint32_t framesWritten = 0;
};
// Global because the callback receives no pointer of ours. compress sets it before TaviMake and
// clears it on every way out, so the callback must cope with null.
CallbackState *callbackState = nullptr;

// Kind 2 is an error: it is printed, flagged and answered with 0 whether or not a cancel is
// pending. Other kinds read the progress from the session, then return 1, asking the encoder to
// stop, once a cancel signal has arrived.
uint32_t QEL_CALL onEncoderMessage(uint32_t kind, void *session, const char *text) {
    CallbackState *state = callbackState;
    if (kind == 2) {
        report(oneLine(text ? text : ""));
        if (state) state->errorReported = true;
        return 0;
    }
    if (state && session) {
        // "Compressing" frame n: frames 0 to n - 1 are in the file, fileSize
        // bytes (both fields are readable during the callback).
        const auto *record = static_cast<const TaviMakeSession *>(session);
        const int32_t frame = record->statusFrame;
        if (frame >= 0 && uint32_t(frame) > state->framesWritten) {
            state->framesWritten = uint32_t(frame);
            if (state->progress) state->progress->update(state->framesWritten, record->fileSize);
        }
    }
    return cancelRequested() ? 1 : 0;
}

// Whole rates print as integers ("30"); others print with three decimals, so 30000/1001 gives
// "29.970".
std::string rateText(FrameRate rate) {
    char text[48];
    if (rate.den == 1)
        std::snprintf(text, sizeof text, "%u", rate.num);
    else
        std::snprintf(text, sizeof text, "%.3f", double(rate.num) / rate.den);
    return text;
}

// Frames in a Tavi file's header (the count at offset 8); 0 when unreadable.
uint32_t framesInFile(const std::string &name) {
    std::FILE *file = std::fopen(name.c_str(), "rb");
    uint8_t header[12] = {};
    const bool ok = file && std::fread(header, 1, sizeof header, file) == sizeof header;
    if (file) std::fclose(file);
    return ok ? header[8] | uint32_t(header[9]) << 8 | uint32_t(header[10]) << 16 |
                    uint32_t(header[11]) << 24
              : 0;
}

// Holds one compression: execute runs prepare, which fills hints, input, crop, plan and sound in
// that order, each step using the ones before it, and then compress, which feeds the frames
// through feedFrames.
class Run {
public:
    explicit Run(const Options &options) : o_(options) {}

    int execute() {
        std::string error;
        if (!prepare(error)) {
            report(error);
            return kExitFailed;
        }
        return compress();
    }

private:
    // Stops at the first step that fails, with its reason in error. A temporary hint file is
    // removed even when reading it failed.
    bool prepare(std::string &error) {
        if (!o_.hintFile.empty()) {
            const bool read = readHintFile(o_.hintFile, hints_, error);
            // The launcher's hint file ('*') is written for this run alone.
            if (o_.hintFileIsTemporary) std::remove(o_.hintFile.c_str());
            if (!read) return false;
        }
        input_ = media::input::openVideoInput(o_.input, error);
        if (!input_ || !resolveCrop(o_, input_->width(), input_->height(), crop_, error) ||
            !plan_.build(o_, *input_, error) || !sound_.open(o_, plan_.startSeconds(), error))
            return false;
        // The source data rate is the input's bytes per frame times its frame rate plus the
        // sound's source rate; 3,000,000 bytes over 100 frames at 25 fps gives 750,000 bytes/s
        // before sound. setTargets derives the plan's targets from it.
        const double fps = double(plan_.inputRate().num) / plan_.inputRate().den;
        const double original = double(input_->originalBytes()) / input_->frameCount() * fps +
                                sound_.sourceBytesPerSecond();
        plan_.setTargets(o_, original, hints_);
        // outputAllowed is told whether standard input is a terminal.
        return outputAllowed(o_, isatty(0) != 0, error);
    }

    // The size shown is the cropped area, followed by the input's full size when cropping changed
    // it. stdout is flushed so the summary comes out before anything else the run prints.
    void describe() const {
        if (o_.quiet) return;
        std::string size = std::to_string(crop_.width) + "x" + std::to_string(crop_.height);
        if (crop_.width != input_->width() || crop_.height != input_->height())
            size += " (of " + std::to_string(input_->width()) + "x" +
                    std::to_string(input_->height()) + ")";
        std::printf("Tavi: '%s' to '%s': %s, %u frames at %s fps, %s bytes/s (peak %s)\n",
                    o_.input.c_str(), o_.output.c_str(), size.c_str(), plan_.frames(),
                    rateText(plan_.outputRate()).c_str(),
                    groupedNumber(plan_.bytesPerSecond()).c_str(),
                    groupedNumber(plan_.peakBytesPerSecond()).c_str());
        std::printf("Tavi: sound: %s\n", sound_.present() ? sound_.description().c_str() : "none");
        std::fflush(stdout);
    }

    int compress() {
        describe();
        // A progress display is shown only when not quiet and stderr is a terminal.
        Progress progress(!o_.quiet && isatty(2), plan_.frames(), plan_.outputRate());
        CallbackState state;
        state.progress = &progress;
        // Set before TaviMake, so error messages sent while the session is being created are
        // already flagged.
        callbackState = &state;
        TaviAudioParams track{};
        // Without sound the track stays zeroed and a null pointer is passed instead.
        if (sound_.present()) track = sound_.params();
        // From here on Ctrl-C cancels and keeps what was compressed; before,
        // it ends the program with nothing written.
        catchCancelSignals();
        const FrameRate rate = plan_.outputRate();
        TaviMakeSession *session =
            TaviMake(o_.output.c_str(), int32_t(input_->width() * 4), crop_.width, crop_.height,
                     plan_.frames(), plan_.keyInterval(), uint32_t(o_.flags), rate.num, rate.den,
                     sound_.present() ? 1 : 0, sound_.present() ? &track : nullptr,
                     uint32_t(o_.previewFrames), onEncoderMessage);
        // When the callback already printed the library's reason, no second message follows.
        // callbackState is cleared here because state ends with this function.
        if (!session) {
            callbackState = nullptr;
            if (!state.errorReported) report("cannot create '" + o_.output + "'");
            return kExitFailed;
        }
        // A thread count of 0 leaves the session as TaviMake created it.
        if (o_.threads != 0) TaviMakeSetThreads(session, o_.threads);
        std::string error;
        const bool fed = feedFrames(session, error);
        // errorFlag is read before TaviMakeClose; the session is not touched after the close.
        const bool encoderFailed = session->errorFlag != 0;
        // A run whose feeding failed or whose encoder flagged an error is closed with discard set.
        const bool discard = !fed || encoderFailed;
        const uint32_t bytes = TaviMakeClose(session, discard ? 1 : 0);
        progress.finish();
        // Cleared only after the close, so a callback made while closing still finds state.
        callbackState = nullptr;
        // Checked in order: input or sound failure while feeding, encoder write failure, a
        // library-reported error, a late sound failure, cancel, and finally success.
        if (!fed) {
            report(error);
            return kExitFailed;
        }
        if (encoderFailed) {
            report("writing '" + o_.output + "' failed (is the disk full?); nothing was kept");
            return kExitFailed;
        }
        if (state.errorReported) return kExitFailed;  // the output kept its temporary name
        if (sound_.failed()) {
            report(sound_.error() + " (the file's sound is silent from there on)");
            return kExitFailed;
        }
        // The count comes from the written file's header rather than the plan, so a cancelled run
        // reports the frames actually kept.
        const uint32_t frames = framesInFile(o_.output);
        if (cancelRequested()) {
            report("cancelled: '" + o_.output + "' holds the " + std::to_string(frames) +
                   " frames compressed before (" + groupedNumber(bytes) + " bytes)");
            return kExitCancelled;
        }
        if (!o_.quiet) {
            // The duration is frames × den / num: 300 frames at 30000/1001 last 10.01 s. The
            // achieved rate is bytes over that time, also shown as a percentage of the target.
            const double seconds = double(frames) * rate.den / rate.num;
            const double achieved = seconds > 0 ? bytes / seconds : 0;
            std::printf(
                "Tavi: wrote '%s': %u frames, %s bytes, %s bytes/s (target %s, %.1f%%) "
                "in %.1f s\n",
                o_.output.c_str(), frames, groupedNumber(bytes).c_str(),
                groupedNumber(uint64_t(achieved)).c_str(),
                groupedNumber(plan_.bytesPerSecond()).c_str(),
                100.0 * achieved / double(plan_.bytesPerSecond()), progress.elapsedSeconds());
        }
        return 0;
    }

    // Hands every frame to the encoder; false with a reason when the input or
    // the sound fails (cancelling stops early but is no failure).
    bool feedFrames(TaviMakeSession *session, std::string &error) {
        Picture picture;
        // -1 never equals a 32-bit source frame number, so the first frame is always read.
        int64_t shown = -1;
        SceneChange scenes(uint32_t(o_.sceneChange));
        const int32_t pitch = int32_t(input_->width() * 4);
        for (uint32_t frame = 0; frame < plan_.frames() && !cancelRequested(); frame++) {
            const uint32_t source = plan_.inputFrame(frame);
            // When the plan repeats a source frame, the picture read last is reused without
            // reading it again.
            if (source != shown) {
                if (!input_->readFrame(source, picture, error)) return false;
                // Every frame must keep the size the input opened with, since the crop and the
                // pitch were fixed from it.
                if (picture.width != input_->width() || picture.height != input_->height()) {
                    error = "'" + o_.input + "': frame " + std::to_string(source) +
                            " changes the picture size";
                    return false;
                }
                shown = source;
            }
            // Points at the crop's top-left pixel, four bytes per pixel; the encoder steps through
            // crop height rows using the full input pitch.
            const uint8_t *window = picture.row(crop_.y) + size_t(crop_.x) * 4;
            // A key frame is forced when the plan asks for one or the scene detector sees a
            // change; the detector sees every frame, repeats included.
            const bool change = scenes.isChange(window, pitch, crop_.width, crop_.height);
            TaviMakePutVideo(session, plan_.target(frame), plan_.peak(frame),
                             plan_.keyRequested(frame) || change ? 1 : 0, uint32_t(o_.contrast),
                             uint32_t(o_.smoothing), window);
            // Checked after each frame, so a sound failure stops feeding at once.
            if (sound_.failed()) {
                error = sound_.error();
                return false;
            }
            // An encoder error ends feeding without an error text; compress reads errorFlag itself
            // and discards the output.
            if (session->errorFlag) return true;
        }
        input_->release();
        return true;
    }

    // A reference: a Run must not outlive the options it was made from.
    const Options &o_;
    std::vector<Hint> hints_;
    std::unique_ptr<VideoInput> input_;
    Crop crop_;
    FramePlan plan_;
    SoundTrack sound_;
};

}  // namespace

// Each call builds one Run, which is destroyed when the call returns.
int runCompressor(const Options &options) {
    return Run(options).execute();
}

}  // namespace qel::compressor
