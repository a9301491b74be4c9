// Which track of the video file the sound goes into: the one /t names, else
// a new track with the lowest identifier no track of the file has.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qel::mixer {

// The track identifiers of a Tavi file (its header's third track table);
// empty when the file cannot be read as far as that (the mix reports why).
std::vector<uint32_t> trackIdentifiers(const std::string &taviFile);

// The lowest identifier not in ids.
uint32_t freeTrackId(const std::vector<uint32_t> &ids);

}  // namespace qel::mixer
