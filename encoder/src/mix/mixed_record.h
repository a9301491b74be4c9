// One frame record of a mix: the output tracks' audio packets, then the
// input's picture data unchanged.
#pragma once

#include <cstdint>

#include "audio/audio_track.h"
#include "qelfile.h"
#include "tavimake.h"

namespace tavi::mix {

// Writes the input record of frame status.frame (recordBytes bytes at
// record, whose first inputTracks packets belong to the input's tracks) at
// the output's position. Output track t gets input packet t unchanged when
// it is a copied track, else a new packet from its encoder (the replaced
// input packet is dropped); the picture data behind the input's packets
// follows unchanged. False, with the record part-written, when the input's
// packets do not fit in the record.
bool writeMixedRecord(QELFileHandle *output, const uint8_t *record, uint32_t recordBytes,
                      uint32_t inputTracks, TaviAudioTrack *tracks, uint32_t trackCount,
                      TaviMixStatus &status);

}  // namespace tavi::mix
