/*
 * Runs the reliability tests' small encodes. ErrorTexts keeps a per-thread stack of collectors:
 * construction makes a collector current, destruction restores the one before, and the static
 * callback appends error texts to whichever is current. clipPicture makes a deterministic
 * four-byte-per-pixel frame from the clip's size, seed and frame number. toneAudio feeds the audio
 * track from a counter kept in a ToneState. encodeClip calls TaviMake, puts each frame, makes the
 * optional host flush and closes the session, running the hook after each step before the close.
 */
#include "small_clip.h"

#include <cmath>

namespace reliability {
namespace {
// The pointer is thread_local so that collectors on different threads never receive each other's
// texts. Collectors must be destroyed in reverse order of creation, as stack objects are.
thread_local ErrorTexts *currentTexts = nullptr;
}

ErrorTexts::ErrorTexts() : previous_(currentTexts) {
    currentTexts = this;
}

ErrorTexts::~ErrorTexts() {
    currentTexts = previous_;
}

uint32_t QEL_CALL ErrorTexts::callback(uint32_t kind, void *, const char *text) {
    // Only kind 2 is kept, and a null text is stored as an empty string. Every call answers 0.
    if (kind == 2 && currentTexts) currentTexts->texts_.push_back(text ? text : "");
    return 0;
}

std::vector<uint8_t> clipPicture(const ClipSpec &clip, uint32_t frame) {
    // The size_t start keeps width times height times 4 from being computed in 32 bits.
    std::vector<uint8_t> pixels(size_t{clip.width} * clip.height * 4);
    for (uint32_t y = 0; y < clip.height; y++) {
        for (uint32_t x = 0; x < clip.width; x++) {
            uint8_t *p = &pixels[(size_t{y} * clip.width + x) * 4];
            // The pattern moves two pixels right and one row down per frame, and seed shifts it
            // sideways. For example, at x=0, y=0, frame 1 and seed 0, u=2 and v=1, giving bytes
            // 13, 21, 40 and 253.
            const uint32_t u = x + 2 * frame + clip.seed, v = y + frame;
            p[0] = uint8_t(u * 5 + v * 3);
            p[1] = uint8_t((u ^ v) * 7);
            p[2] = uint8_t(((u / 8 + v / 8) & 1) ? 200 : 40);
            p[3] = uint8_t(255 - ((u * v) & 63));
        }
    }
    return pixels;
}

uint32_t QEL_CALL toneAudio(void *, void *userData, void *buffer, uint32_t bytes) {
    auto *state = static_cast<ToneState *>(userData);
    auto *samples = static_cast<int16_t *>(buffer);
    // The counter is kept in the state rather than locally so the tone's phase carries across
    // calls. An odd trailing byte is left unwritten: for 7 bytes, 3 samples are written and 6 is
    // returned.
    for (uint32_t i = 0; i < bytes / 2; i++, state->samples++)
        samples[i] = int16_t(6000 * std::sin(state->samples * 0.19));
    return bytes / 2 * 2;
}

EncodeOutcome encodeClip(const ClipSpec &clip, const std::string &path, const StepHook &hook) {
    // The collector is created first so it stays current through TaviMake and TaviMakeClose.
    ErrorTexts texts;
    EncodeOutcome outcome;
    ToneState tone;
    TaviAudioParams track{1, 8000, 16, 1, 4, &tone, toneAudio};
    TaviMakeSession *session =
        TaviMake(path.c_str(), int32_t(clip.width * 4), clip.width, clip.height, clip.frames,
                 clip.keyInterval, clip.flags, 25, 1, clip.audio ? 1 : 0, &track,
                 clip.previewFrames, ErrorTexts::callback);
    if (session) {
        outcome.opened = true;
        if (hook) hook("TaviMake", *session);
        for (uint32_t f = 0; f < clip.frames; f++) {
            const std::vector<uint8_t> picture = clipPicture(clip, f);
            TaviMakePutVideo(session, clip.rate, clip.peak, f == 0, 0, 0, picture.data());
            if (hook) hook("frame " + std::to_string(f), *session);
            // A flushAfter of 0 never matches, because f + 1 is at least 1.
            if (f + 1 == clip.flushAfter) {
                outcome.hostFlush = TaviMakeFlush(session);
                if (hook) hook("host flush", *session);
            }
        }
        outcome.size = TaviMakeClose(session, 0);
    }
    // The texts are copied after the close so that errors raised by the close are included.
    outcome.errors = texts.texts();
    return outcome;
}

}  // namespace reliability
