#include "sound/track_fill.h"

#include <algorithm>

namespace qel::sound {

namespace {

// Reads until room bytes have come or the source has ended.
uint32_t readSource(SFileHandle &source, uint8_t *buffer, uint32_t room) {
    uint32_t total = 0;
    while (total < room && !source.endOfData) {
        const uint32_t got = SFileGet(&source, buffer + total, room - total);
        if (got == 0) break;
        total += got;
    }
    return total;
}

// Moves k bytes of the track from the request to what was delivered.
void account(CSFileHandle &w, uint32_t k, uint32_t &got, uint32_t &want) {
    got += k;
    want -= k;
    w.remaining -= k;
}

// The source's part of the request. Nothing beyond the track's end is taken
// from the source, so a repeating track restarts exactly at its length.
void deliverSource(CSFileHandle &w, uint8_t *buffer, uint32_t &got, uint32_t &want) {
    bool justReset = false;
    for (;;) {
        const uint32_t read = readSource(*w.source, buffer + got, std::min(want, w.remaining));
        account(w, read, got, want);
        if (w.loopSource && w.remaining > 0) {
            if (want == 0) return;
            // A source that delivers nothing even from its start can't fill
            // the track: silence does.
            if (read > 0 || !justReset) {
                SFileReset(w.source);
                justReset = true;
                continue;
            }
        }
        account(w, std::min(want, w.remaining), got, want);  // silence
        return;
    }
}

}  // namespace

uint32_t fillTrack(CSFileHandle &w, uint8_t *buffer, uint32_t n) {
    const uint32_t frameBytes = w.source->frameBytes;
    uint32_t got = 0;
    uint32_t want = n;
    for (;;) {
        if (w.leadRemaining > 0) {
            const uint32_t k = std::min({want, w.leadRemaining, w.remaining});
            w.leadRemaining -= k;
            account(w, k, got, want);  // the buffer holds silence already
        }
        if (want > 0 && w.remaining > 0) deliverSource(w, buffer, got, want);
        if (w.remaining > 0 || got >= n || !w.repeat || w.totalBytes == 0) return got;
        SFileReset(w.source);
        w.leadRemaining = w.leadBytes;
        w.remaining = w.totalBytes;
        want = std::min((n - got) / frameBytes * frameBytes, w.remaining);
    }
}

}  // namespace qel::sound
