// Small readings of input names: sizes written as "640x480", and endings
// compared without regard to case.
#pragma once

#include <cstdint>
#include <string_view>

namespace qel::media::input {

// "WxH" with plain decimal numbers; false for anything else.
bool parseSizeText(std::string_view text, uint32_t &width, uint32_t &height);

// True when name ends in ending, letters compared without regard to case.
bool endsWithNoCase(std::string_view name, std::string_view ending);

}  // namespace qel::media::input
