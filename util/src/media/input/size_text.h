// Reading "640x480" sizes from input names.
#pragma once

#include <cstdint>
#include <string_view>

namespace qel::media::input {

// "WxH" with plain decimal numbers; false for anything else.
bool parseSizeText(std::string_view text, uint32_t &width, uint32_t &height);

}  // namespace qel::media::input
