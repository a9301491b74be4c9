// Small whole encodes through the session API for the reliability tests: a
// moving pattern with a tone, fed frame by frame, with a host flush in the
// middle, and a hook after every step so tests can look at the session.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tavimake.h"

namespace reliability {

struct ClipSpec {
    uint32_t width = 48, height = 32;
    uint32_t frames = 12;
    uint32_t previewFrames = 3;
    uint32_t keyInterval = 6;
    uint32_t rate = 700, peak = 3000;  // bytes per frame: target and most
    bool audio = true;                 // one 8 kHz mono track
    uint32_t flushAfter = 6;           // the host flushes after this many frames; 0 never
    uint32_t seed = 0;                 // varies the picture
    uint32_t flags = 0;                // TaviMake's: scaling + 100 x grayscale + 1000 x alpha
};

// Frame `frame` of the clip (blue, green, red, alpha).
std::vector<uint8_t> clipPicture(const ClipSpec &clip, uint32_t frame);

// What an encode gave: TaviMakeClose's result (0 also when TaviMake failed),
// the host flush's result (0 when there was none) and the error texts
// (kind 2) the callback received.
struct EncodeOutcome {
    bool opened = false;
    uint32_t size = 0;
    uint32_t hostFlush = 0;
    std::vector<std::string> errors;
};

// Called after each step of an encode with the step's name ("TaviMake",
// "frame 0" ..., "host flush") and the open session; not after the close.
using StepHook = std::function<void(const std::string &step, TaviMakeSession &session)>;

// Encodes the clip into path (TaviMake, every frame, the host flush,
// TaviMakeClose).
EncodeOutcome encodeClip(const ClipSpec &clip, const std::string &path, const StepHook &hook = {});

// Audio source of a tone; userData points at a ToneState.
struct ToneState {
    uint32_t samples = 0;
};
uint32_t QEL_CALL toneAudio(void *context, void *userData, void *buffer, uint32_t bytes);

// The error texts (kind 2) a callback call gives on this thread are added to
// the collection that is current on it; status texts are answered 0.
class ErrorTexts {
public:
    ErrorTexts();
    ~ErrorTexts();
    ErrorTexts(const ErrorTexts &) = delete;
    ErrorTexts &operator=(const ErrorTexts &) = delete;
    const std::vector<std::string> &texts() const { return texts_; }
    static uint32_t QEL_CALL callback(uint32_t kind, void *record, const char *text);

private:
    std::vector<std::string> texts_;
    ErrorTexts *previous_;
};

}  // namespace reliability
