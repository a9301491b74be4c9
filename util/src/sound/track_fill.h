// The track a writer delivers: the lead-in's silence, the source (started
// again while the track lasts when it loops), silence up to the track's
// length, and for a repeating track the next repetition.
#pragma once

#include <cstdint>

#include "qelutil_sound.h"

namespace qel::sound {

// Delivers up to n bytes (whole frames) of the track into buffer, which the
// caller has filled with the writer's silence, and returns the bytes it
// accounted for (fewer once the track has ended and doesn't repeat).
uint32_t fillTrack(CSFileHandle &writer, uint8_t *buffer, uint32_t n);

}  // namespace qel::sound
