// The demo's built-in clip, computed from the frame and sample numbers so
// that it is the same on every run: a gradient that shifts its colours, a
// scrolling textured band, a bouncing ball and a square crossing the
// picture; and a tone of two notes with a slow vibrato.
#pragma once

#include <cstdint>
#include <vector>

#include "tavimake.h"

namespace demo {

// Frame `frame` of a width x height clip: blue, green, red, alpha bytes,
// rows 4 x width bytes apart.
void drawClipFrame(std::vector<uint8_t> &pixels, uint32_t width, uint32_t height, uint32_t frame);

// The tone's source state: sample rate, channels and the phases of its notes.
struct Tone {
    uint32_t sampleRate = 22050;
    uint32_t channels = 2;
    uint64_t next = 0;  // samples delivered
    double phaseA = 0, phaseB = 0;
};

// An audio source for TaviAudioParams: userData points at a Tone.
uint32_t QEL_CALL readTone(void *context, void *userData, void *buffer, uint32_t bytesWanted);

}  // namespace demo
