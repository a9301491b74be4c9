/*
 * Reads the steady clock for playback, as microseconds from platform::steadyMicroseconds.
 */
#include "play_clock.h"

#include "platform/audio_out.h"

namespace qel::player {

int64_t SteadyClock::now() {
    return platform::steadyMicroseconds();
}

}  // namespace qel::player
