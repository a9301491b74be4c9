/*
 * Builds the text that Copy Values puts on the clipboard. Rows are numbered from 1, while SizeOf
 * takes a 0-based index.
 */
#include "values_text.h"

namespace qel::analysis {

std::string ValuesText(std::string_view filePath, const TFrameIndex &index) {
    std::string text = "QEL Video File: ";
    text += filePath;
    text += "\r\n\r\nFrame\tSize\tBytes per Second\tKey frame?\r\n";
    // Reserves an estimate of 32 bytes per row to cut down reallocations.
    text.reserve(text.size() + size_t(index.FrameCount) * 32);
    for (int64_t n = 1; n <= index.FrameCount; ++n) {
        const uint32_t size = index.SizeOf(n - 1);
        text += std::to_string(n);
        text += '\t';
        text += std::to_string(size);
        text += '\t';
        text += std::to_string(BytesPerSecond(size, index.FrameTime));
        text += '\t';
        text += KeyFrameText(index, n);
        text += "\r\n";
    }
    return text;
}

}  // namespace qel::analysis
