// Whether the output may be written: its folder exists and is writable, it
// is not a folder nor the input itself, and an existing file is replaced
// only with /o or when the user agrees on the terminal (without a terminal
// to ask on, it is refused).
#pragma once

#include <string>

#include "options.h"

namespace qel::compressor {

bool outputAllowed(const Options &options, bool interactive, std::string &error);

}  // namespace qel::compressor
