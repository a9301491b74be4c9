// Where a mix's sound comes from, as a media input sound: a file libsndfile
// reads, headerless samples (/y), or a track of a Tavi file (/i); its rate
// may be overridden (/d).
#pragma once

#include <memory>
#include <string>

#include "media/input/sound_input.h"
#include "mix_options.h"

namespace qel::mixer {

// Opens the sound the options name. startFrame: the sample frames the
// skipped bytes (/k) stand for, where the input has a header; headerless
// input skips its bytes itself. Null with a message when it cannot be read.
std::unique_ptr<media::input::SoundInput> openMixSource(const MixOptions &options,
                                                        uint64_t &startFrame, std::string &error);

// "22050 Hz stereo 16-bit".
std::string formatText(const media::input::SoundFormat &format);

}  // namespace qel::mixer
