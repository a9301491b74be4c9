// Coding of one audio block: transform, masking threshold, step search,
// quantisation and the run/width bit stream.
#pragma once

#include <cstdint>

struct TaviAudioEncoder;

namespace tavi::audio {

// Codes the block held in encoder.input, of which the first `samples` values
// are real (the rest repeat the last of them), into encoder.output and
// returns its size in bytes.
uint32_t codeAudioBlock(TaviAudioEncoder &encoder, uint32_t level, uint32_t samples);

}  // namespace tavi::audio
