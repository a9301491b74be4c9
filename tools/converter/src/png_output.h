// One picture written as a PNG file.
#pragma once

#include <cstdint>
#include <string>

namespace taviconv {

// Writes the width x height pixels at pixels (blue, green, red, alpha bytes,
// rows pitch bytes apart) to name, through a temporary file: 8-bit RGBA
// when withAlpha is set, else 8-bit RGB. False with a message on failure.
bool writePng(const std::string &name, const uint8_t *pixels, size_t pitch, uint32_t width,
              uint32_t height, bool withAlpha, std::string &error);

}  // namespace taviconv
