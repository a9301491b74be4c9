// The byte target of a frame: its share of the pass by information content,
// after the audio the queued frames will carry, raised to a tenth of the
// host's target and to what the cost model says a frame needs at least,
// then capped at the host's maximum.
#pragma once

#include <cstdint>

#include "driver/pass_budget.h"
#include "tavimake.h"

namespace tavi::driver {

// Coded audio bytes expected while the frames from queue slot `slot` to the
// end of the queue play: per track the 16-bit bytes of that span (at most
// what the track has left) times the track's compression ratio so far
// (codedTotal / rawTotal).
uint64_t audioEstimate(const TaviMakeSession &session, uint32_t slot);

// The frame's share of what the pass has left after the audio: in proportion
// to its complexity among the unwritten frames, or an even share of the
// queued frames when they carry no information; 0 when the audio takes it
// all.
uint32_t shareOfPass(const PassBudget &budget, uint64_t audio, uint32_t complexity,
                     uint32_t queuedCount);

// What the cost model says the block types of a frame cost at least:
// (2 x S) >> 11 with S = estimate[0] of each carried plane times its count,
// nY = (Y size >> 8) + (Y size >> 6) for Y and alpha, nC likewise for Cr and
// Cb. The estimates are those updated for this frame.
uint32_t estimateFloor(const TaviMakeSession &session);

// share raised to rate / 10 and to floor, then lowered to peak.
uint32_t frameTarget(uint32_t share, uint32_t rate, uint32_t peak, uint32_t floor);

}  // namespace tavi::driver
