// Fuzz target: the analysis program's frame-index reader on whole Tavi and
// Zarvel files, and everything the window derives from an index it accepts
// (both chart units, the details of every frame, the clipboard text). A file
// is either refused with a reason, leaving the index as it was, or read into
// a table of FrameCount + FramesPerSecond + 2 entries.
#include <cstdint>
#include <string>

#include "model/frame_details.h"
#include "model/frame_index.h"
#include "model/rate_series.h"
#include "model/values_text.h"
#include "scratch_file.h"

using namespace qel::analysis;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static qel::fuzz::ScratchFile file("fuzz-index");
    file.write(data, size);

    TFrameIndex index;
    index.FrameCount = 7;  // what a failed read must leave alone
    const ReadError error = ReadFrameIndex(file.path(), index);
    if (error != ReadError::None) {
        REQUIRE(index.FrameCount == 7 && index.Entries.empty());
        REQUIRE(!Describe(error).empty());
        return 0;
    }
    REQUIRE(index.FrameCount >= 0 && index.FrameTime >= 1 && index.FramesPerSecond >= 1);
    REQUIRE(index.Entries.size() == size_t(index.FrameCount) + size_t(index.FramesPerSecond) + 2);
    for (bool perSecond : {true, false}) {
        const RateSeries series = ComputeRateSeries(index, perSecond);
        REQUIRE(series.PerFrame.size() == size_t(index.FrameCount));
    }
    for (int64_t n = -1; n <= int64_t(index.FrameCount) + 1; ++n) {
        const auto details = FrameDetailsText(index, n);
        REQUIRE(details.has_value() == (n >= 1 && n <= index.FrameCount));
        REQUIRE(!KeyFrameText(index, n).empty());
    }
    const std::string text = ValuesText(file.path(), index);
    REQUIRE(text.size() >= size_t(index.FrameCount) * 8);
    return 0;
}
