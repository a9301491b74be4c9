/*
 * Decodes a whole Tavi file and cross-checks its parts. checkFile opens the decoder, prints the
 * header, then walks every frame and optionally prints a line for each. It then drains each audio
 * track in turn and compares the decoded byte count with the track's declared bytes and with the
 * least its last frame must bring. Decoder errors become faults, and disagreements between counts
 * become inconsistencies. Any of either fails the check.
 */
#include "file_check.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "qelutil_tavidec.h"

namespace verify {
namespace {

struct DecoderCloser {
    void operator()(TaviDecoder *decoder) const { TaviDecClose(decoder); }
};

const char *scalingText(uint32_t mode) {
    // Modes 1 and 2 share a text, as do 4 and 5. Values of 6 and above print as unknown.
    static const char *const texts[] = {"no scaling",   "height halved", "height halved",
                                        "width halved", "both halved",   "both halved"};
    return mode < 6 ? texts[mode] : "unknown scaling";
}

void printHeader(std::FILE *out, const std::string &path, const TaviDecInfo &info) {
    // The version field is printed as a character.
    std::fprintf(out, "%s: Tavi version %c, %u x %u stored (%s, pictures %u x %u), %s%s\n",
                 path.c_str(), static_cast<char>(info.version), info.width, info.height,
                 scalingText(info.scaleMode), info.pictureWidth, info.pictureHeight,
                 info.videoFlags & TAVIDEC_GRAYSCALE ? "grayscale" : "colour",
                 info.videoFlags & TAVIDEC_ALPHA ? " with alpha" : "");
    std::fprintf(out,
                 "  %u of %u declared frames, %u/%u frames per second, largest record %u bytes, "
                 "%u audio tracks, %u bytes\n",
                 info.framesPresent, info.framesDeclared, info.frameRateNum, info.frameRateDen,
                 info.largestFrame, info.trackCount, info.fileSize);
}

// The least a track holds once every declared frame is written: the last
// frame's packet brings it to 0.75 seconds past that frame's start, or to
// its end.
uint64_t leastAudioBytes(const TaviDecInfo &info, const TaviDecTrack &track) {
    // This counts bytes of 16-bit samples. lastStart is the byte offset at which the last declared
    // frame starts, multiplied before dividing to keep precision. For example, mono 22050 Hz is
    // 44100 bytes per second; with 30 frames at 25/1, lastStart is 44100 x 29 / 25 = 51156, and
    // adding 33075 gives 84231 unless declaredBytes is smaller. With no frames the least is 0.75 s
    // of sound.
    const uint64_t perSecond = uint64_t{track.sampleRate} * track.channels * 2;
    const uint64_t lastStart = info.framesDeclared == 0
                                   ? 0
                                   : perSecond *
                                         (uint64_t{info.framesDeclared - 1} * info.frameRateDen) /
                                         info.frameRateNum;
    return std::min<uint64_t>(track.declaredBytes, lastStart + perSecond * 3 / 4);
}

}  // namespace

bool checkFile(const std::string &path, const FileCheckOptions &options, std::FILE *out) {
    char error[512];
    std::unique_ptr<TaviDecoder, DecoderCloser> decoder(
        TaviDecOpen(path.c_str(), 0, error, sizeof error));
    if (!decoder) {
        std::fprintf(out, "%s: verification FAILED: %s\n", path.c_str(), error);
        return false;
    }
    TaviDecInfo info;
    TaviDecGetInfo(decoder.get(), &info);
    printHeader(out, path, info);

    std::vector<std::string> faults, inconsistencies;
    if (options.frameTable)
        std::fprintf(out, "  frame  key    record    audio        Y       Cr       Cb    alpha\n");
    uint32_t frames = 0, largest = 0;
    TaviDecFrame frame;
    for (;;) {
        // 0 ends the walk. A negative status records the decoder's error and stops it, leaving
        // later frames unread.
        const int32_t status = TaviDecNextFrame(decoder.get(), &frame);
        if (status == 0) break;
        if (status < 0) {
            faults.push_back(TaviDecError(decoder.get()));
            break;
        }
        ++frames;
        largest = std::max(largest, frame.recordBytes);
        if (options.frameTable)
            std::fprintf(out, "  %5u  %-3s  %8u %8u %8u %8u %8u %8u\n", frame.frame,
                         frame.key ? "key" : "", frame.recordBytes, frame.audioBytes,
                         frame.planeBytes[0], frame.planeBytes[1], frame.planeBytes[2],
                         frame.planeBytes[3]);
    }
    // complete gates the audio shortfall check. A walk that failed, or a file holding fewer frames
    // than declared, may carry less audio without that being an inconsistency.
    const bool complete = faults.empty() && info.framesPresent == info.framesDeclared;
    // The comparison is skipped after a fault, because largest would then cover only the frames
    // read.
    if (faults.empty() && largest != info.largestFrame)
        inconsistencies.push_back("the header's largest frame is " +
                                  std::to_string(info.largestFrame) +
                                  " bytes, the largest record " + std::to_string(largest));

    if (info.trackCount > 0)
        std::fprintf(out, "  track        id     rate  channels  decoded bytes  declared bytes\n");
    // One buffer of 65536 values is reused for every track.
    std::vector<int16_t> buffer(1 << 16);
    for (uint32_t t = 0; t < info.trackCount; ++t) {
        TaviDecTrack track;
        TaviDecGetTrack(decoder.get(), t, &track);
        uint64_t values = 0;
        int32_t got;
        while ((got = TaviDecAudio(decoder.get(), t, buffer.data(),
                                   static_cast<uint32_t>(buffer.size()))) > 0)
            values += static_cast<uint32_t>(got);
        if (got < 0) faults.push_back(TaviDecError(decoder.get()));
        // TaviDecAudio's count is in 16-bit values, so bytes is twice that.
        const uint64_t bytes = 2 * values;
        std::fprintf(out, "  %5u  %8u  %7u  %8u  %13llu  %14u\n", t, track.trackId,
                     track.sampleRate, track.channels, static_cast<unsigned long long>(bytes),
                     track.declaredBytes);
        const std::string name =
            "track " + std::to_string(t) + " decodes to " + std::to_string(bytes) + " bytes, ";
        // Both checks need got == 0, so that the track was drained without an error and bytes is
        // its full length.
        if (got == 0 && bytes > track.declaredBytes)
            inconsistencies.push_back(name + "more than the " +
                                      std::to_string(track.declaredBytes) +
                                      " its declared frames span");
        if (got == 0 && complete && bytes < leastAudioBytes(info, track))
            inconsistencies.push_back(name + "less than its last frame's packet must bring (" +
                                      std::to_string(leastAudioBytes(info, track)) + ")");
    }

    for (const std::string &fault : faults) std::fprintf(out, "  fault: %s\n", fault.c_str());
    for (const std::string &text : inconsistencies)
        std::fprintf(out, "  inconsistency: %s\n", text.c_str());
    // Either kind of problem fails the file, and both counts are printed.
    if (!faults.empty() || !inconsistencies.empty()) {
        std::fprintf(out, "verification FAILED: %zu faults, %zu inconsistencies\n", faults.size(),
                     inconsistencies.size());
        return false;
    }
    std::fprintf(out, "verification: ok, %u frames and %u tracks decode without a fault\n", frames,
                 info.trackCount);
    return true;
}

}  // namespace verify
