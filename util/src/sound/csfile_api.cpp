// Opening, closing and the command line of the compressed sound writer.
#include <algorithm>
#include <cstring>

#include "codec/audio/audio_encoder.h"
#include "qelutil_sound.h"
#include "qelutil_status.h"
#include "qelutil_switches.h"
#include "qelutil_utilities.h"
#include "sound/delta_level.h"

namespace {

// Used when -L is not given; the hundreds digit asks for transform coding and the last two digits
// give the quality: 104 asks for transform coding at quality 4.
constexpr int32_t kDefaultLevel = 104;
constexpr uint32_t kTransformMinimumRate = 16000;

// bytes per second x ms / 1000, rounded up to whole frames and kept within
// 32 bits.
uint32_t bytesOfMilliseconds(uint64_t bytesPerSecond, uint32_t ms, uint32_t frameBytes) {
    // E.g. 44100 Hz 16-bit stereo is 176400 bytes a second; 250 ms gives 44100 bytes, 11025 frames
    // of 4 bytes; the frame count is capped so the product fits in 32 bits.
    const uint64_t bytes = bytesPerSecond * ms / 1000;
    const uint64_t frames = (bytes + frameBytes - 1) / frameBytes;
    return static_cast<uint32_t>(std::min<uint64_t>(frames, UINT32_MAX / frameBytes) * frameBytes);
}

// Rounds down to whole frames after capping the bytes at 32 bits.
uint32_t wholeFramesWithin32Bits(uint64_t bytes, uint32_t frameBytes) {
    return static_cast<uint32_t>(std::min<uint64_t>(bytes, UINT32_MAX) / frameBytes * frameBytes);
}

// Releases everything the handle holds, then clears it before it is freed.
void freeWriter(CSFileHandle *w) {
    SFileClose(w->source);
    for (HuffTree *tree : w->trees) HuffClose(tree);
    tavi::releaseAudioEncoder(w->transformCoder);
    std::memset(w, 0, sizeof *w);
    qelfree(w);
}

}  // namespace

extern "C" {

QEL_EXPORT CSFileHandle *QEL_CALL CSFileOpen(const char *name, int32_t level, int32_t loop,
                                             int32_t repeat, uint32_t leadMs, uint32_t lengthMs,
                                             int32_t s1, int32_t s2, int32_t s3, int32_t s4,
                                             int32_t s5, int32_t s6, int32_t s7, int32_t s8,
                                             int32_t s9) {
    auto *w = static_cast<CSFileHandle *>(qelmalloc(sizeof(CSFileHandle)));
    if (!w) return nullptr;
    // Every member starts at zero, so pointers not yet set are null when freeWriter is reached
    // from a failed open.
    std::memset(w, 0, sizeof *w);
    // A negative level becomes 0: no transform coding, quality 0.
    level = std::max(level, 0);
    // s7 / 8 is passed to SFileOpen as s1 and s2, s3 are cleared; s7 of 4 or more marks the writer
    // raw, which rules out transform coding and makes the track length follow the source.
    if (s7 != 0) {
        // Non-sound data: its rate in bytes per second, 8-bit mono.
        s1 = s7 / 8;
        s2 = s3 = 0;
        if (s7 >= 4) w->raw = 1;
    }
    w->source = SFileOpen(name, s1, s2, s3, s4, s5, s6, s7, s8, s9);
    if (!w->source) {
        qelfree(w);
        return nullptr;
    }
    const SFileHandle &source = *w->source;
    const bool sixteenBit = source.bits == 16;
    // Transform coding needs a nonzero hundreds digit, a source that is not raw, 16-bit samples
    // and at least 16000 samples a second; otherwise the writer uses its Huffman trees.
    const bool transform =
        !w->raw && level / 100 != 0 && sixteenBit && source.sampleRate >= kTransformMinimumRate;
    // 8-bit samples are silent at 0x80, so four of them are packed into the word; 16-bit silence
    // is 0.
    w->silence = sixteenBit ? 0 : 0x80808080u;
    const uint64_t bytesPerSecond = uint64_t{source.sampleRate} * source.frameBytes;
    w->leadBytes = w->leadRemaining =
        bytesOfMilliseconds(bytesPerSecond, leadMs, source.frameBytes);
    w->loopSource = loop != 0;
    w->repeat = repeat != 0;
    // With the source's own length the track is the lead-in followed by the
    // whole source, so that a lead-in never cuts off the source's end.
    w->totalBytes =
        lengthMs == 0 || w->raw
            ? wholeFramesWithin32Bits(uint64_t{source.length} + w->leadBytes, source.frameBytes)
            : bytesOfMilliseconds(bytesPerSecond, lengthMs, source.frameBytes);
    w->remaining = w->totalBytes;
    w->quality = static_cast<uint32_t>(level % 100);
    const qel::sound::DeltaLevel delta = qel::sound::deltaLevel(w->quality, sixteenBit);
    w->mask = delta.mask;
    w->threshold = delta.threshold;

    if (transform) {
        w->transformCoder = tavi::createAudioEncoder(source.sampleRate, source.channels);
        if (!w->transformCoder) {
            StatusMessage(
                "Error: can't start the transform coding of this sound (rates up to "
                "65535 samples per second).",
                1);
            freeWriter(w);
            return nullptr;
        }
    } else {
        for (HuffTree *&tree : w->trees) {
            tree = HuffOpen(1);
            if (!tree) {
                freeWriter(w);
                return nullptr;
            }
        }
    }
    return w;
}

QEL_EXPORT void QEL_CALL CSFileSetOutput(CSFileHandle *w, QELFileHandle *output) {
    if (!w) return;
    w->output = output;
    // The Huffman trees write to the same output as the writer.
    for (HuffTree *tree : w->trees) HuffSetOutput(tree, output);
}

QEL_EXPORT void QEL_CALL CSFileClose(CSFileHandle *w) {
    if (w) freeWriter(w);
}

QEL_EXPORT void QEL_CALL CSFileCommandline(char *commandLine, int32_t *level, int32_t *flag,
                                           int32_t *s1, int32_t *s2, int32_t *s3, int32_t *s4,
                                           int32_t *s5, int32_t *s6, int32_t *s7, int32_t *s8,
                                           int32_t *s9) {
    if (!commandLine) return;
    // -L gives the level, with kDefaultLevel when absent; -P gives the flag; the sound source
    // reads its own switches.
    if (level) *level = GetSwitchNum(commandLine, 'L', kDefaultLevel);
    if (flag) *flag = GetSwitch(commandLine, 'P');
    SFileCommandLine(commandLine, s1, s2, s3, s4, s5, s6, s7, s8, s9);
}

}  // extern "C"
