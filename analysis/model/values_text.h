// The frame values as tab-separated text, the same in either unit.
#pragma once

#include <string>
#include <string_view>

#include "frame_index.h"

namespace qel::analysis {

// "QEL Video File: <path>", an empty line, the header "Frame", "Size",
// "Bytes per Second", "Key frame?", then one line per frame; every line ends
// with CR LF.
std::string ValuesText(std::string_view filePath, const TFrameIndex &index);

}  // namespace qel::analysis
