// Pulling a frame toward the picture the decoder shows: source bytes that
// are within a small tolerance of the last reconstruction take its value, so
// noise below the tolerance costs no bits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tavimake.h"

namespace tavi::driver {

// Every byte of plane whose absolute difference from the byte of
// reconstruction at the same place is at most tolerance becomes that byte
// (with the processor's best kernel, pull_kernels.h).
void pullPlane(uint8_t *plane, const uint8_t *reconstruction, size_t size, uint32_t tolerance);

// The carried planes of queue slot `slot` toward recon[reconIndex], with
// tolerance 2 for Y, 1 for Cr and Cb and 3 for alpha. Not for the file's
// first frame: before it the reconstruction holds no picture. The planes go
// in bands to the session's threads.
void pullTowardReconstruction(TaviMakeSession &session, uint32_t slot);

}  // namespace tavi::driver
