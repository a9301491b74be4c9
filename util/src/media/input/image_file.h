// Still pictures read from files. Errors name the file: "'name': reason".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media/input/picture.h"

namespace qel::media::input {

// The whole file into bytes (at most maxBytes); false with a reason
// ("'name': ...") when it cannot be read.
bool readWholeFile(const std::string &name, std::vector<uint8_t> &bytes, uint64_t maxBytes,
                   std::string &error);

// "'name': reason".
std::string fileError(const std::string &name, const std::string &reason);

// The picture's size from its header, and the file's size in bytes.
bool probeImageFile(const std::string &name, uint32_t &width, uint32_t &height, uint64_t &fileBytes,
                    std::string &error);

bool readImageFile(const std::string &name, Picture &picture, std::string &error);

}  // namespace qel::media::input
