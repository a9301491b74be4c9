// Fuzz target: YUV4MPEG2 streams in memory: the header line, frame lines,
// and the conversion of the first frame's planes when they are all there.
#include <cstdint>
#include <string>
#include <string_view>

#include "media/input/y4m_format.h"

using namespace qel::media::input;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const size_t headerEnd = text.find('\n');
    if (headerEnd == std::string_view::npos) return 0;
    Y4mFormat format;
    std::string error;
    if (!parseY4mHeader(text.substr(0, headerEnd), format, error)) return 0;
    const size_t frameEnd = text.find('\n', headerEnd + 1);
    if (frameEnd == std::string_view::npos ||
        !isY4mFrameLine(text.substr(headerEnd + 1, frameEnd - headerEnd - 1)))
        return 0;
    if (format.frameBytes() > size - frameEnd - 1) return 0;
    Picture picture;
    y4mToPicture(format, data + frameEnd + 1, picture);
    return 0;
}
