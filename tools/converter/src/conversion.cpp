/*
 * Converts a Tavi file into PNG pictures and WAV sound. It opens the decoder, then works out the
 * frame range, the crop and the tracks from the options. It names every output before writing any,
 * so the overwrite question comes at most once. Then it writes the pictures and, after them, each
 * chosen track. The decoder is closed automatically on every return path. The progress callback is
 * called for each frame and each track; when it returns false, the conversion ends with "stopped",
 * and the files already finished stay on disk.
 */
#include "conversion.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "output_names.h"
#include "png_output.h"
#include "qelutil_tavidec.h"
#include "qelutil_utilities.h"
#include "wav_output.h"

namespace taviconv {
namespace {

// This deleter lets unique_ptr call TaviDecClose, so every early return in convert closes the
// decoder.
struct DecoderCloser {
    void operator()(TaviDecoder *decoder) const { TaviDecClose(decoder); }
};
using DecoderPtr = std::unique_ptr<TaviDecoder, DecoderCloser>;

struct FrameRange {
    uint32_t first = 0, last = 0;
};

struct Crop {
    uint32_t x = 0, y = 0, width = 0, height = 0;
};

// In the options, negative frame numbers mean "not given". The first frame defaults to 0. The last
// frame is limited to the last frame present: with 100 frames, /e500 becomes 99.
bool frameRange(const ConversionOptions &o, const TaviDecInfo &info, FrameRange &range,
                std::string &error) {
    if (info.framesPresent == 0) {
        error = "the file holds no frames";
        return false;
    }
    range.first = o.firstFrame < 0 ? 0 : static_cast<uint32_t>(o.firstFrame);
    // The minimum is taken in int64_t so that the signed option and the unsigned count compare
    // correctly.
    range.last = o.lastFrame < 0 ? info.framesPresent - 1
                                 : static_cast<uint32_t>(std::min<int64_t>(
                                       o.lastFrame, int64_t{info.framesPresent} - 1));
    if (range.first >= info.framesPresent) {
        error = "/s" + std::to_string(range.first) + ": the file has " +
                std::to_string(info.framesPresent) + " frames (0 to " +
                std::to_string(info.framesPresent - 1) + ")";
        return false;
    }
    return true;
}

// The crop's origin must lie inside the picture. A width or height of 0 means "up to the edge",
// and larger values are cut at the edge: a 640-wide picture with /x600 /w100 gives a width of 40.
bool cropArea(const ConversionOptions &o, const TaviDecInfo &info, Crop &crop, std::string &error) {
    if (o.cropX >= info.pictureWidth || o.cropY >= info.pictureHeight) {
        error = "/x" + std::to_string(o.cropX) + " /y" + std::to_string(o.cropY) +
                " lie outside the " + std::to_string(info.pictureWidth) + " x " +
                std::to_string(info.pictureHeight) + " picture";
        return false;
    }
    crop.x = o.cropX;
    crop.y = o.cropY;
    const uint32_t restWidth = info.pictureWidth - o.cropX,
                   restHeight = info.pictureHeight - o.cropY;
    crop.width = o.cropWidth == 0 ? restWidth : std::min(o.cropWidth, restWidth);
    crop.height = o.cropHeight == 0 ? restHeight : std::min(o.cropHeight, restHeight);
    return true;
}

// The tracks to write, counting from 0.
bool chosenTracks(const ConversionOptions &o, const TaviDecInfo &info,
                  std::vector<uint32_t> &tracks, ConversionReport &report, std::string &error) {
    tracks.clear();
    // /n-1 leaves the list empty.
    if (!o.sound) return true;
    if (info.trackCount == 0) {
        // A file without tracks is an error only when sound is the whole output or a track was
        // named. Otherwise a note is added and the pictures go ahead.
        if (o.kind == OutputKind::Wav || o.track != 0) {
            error = "the file has no sound tracks";
            return false;
        }
        report.notes.push_back("the file has no sound tracks");
        return true;
    }
    // /n counts from 1, so /n equal to trackCount names the last track. It is stored counting from
    // 0.
    if (o.track > info.trackCount) {
        error = "/n" + std::to_string(o.track) + ": the file has " +
                std::to_string(info.trackCount) + " sound tracks";
        return false;
    }
    if (o.track != 0) {
        tracks.push_back(o.track - 1);
    } else {
        for (uint32_t t = 0; t < info.trackCount; ++t) tracks.push_back(t);
    }
    return true;
}

// Asks once, for the first output that exists, unless /o allows all.
bool mayWrite(const ConversionOptions &o, const std::vector<std::string> &names,
              std::string &error) {
    // Returns at the first output that exists: agreeing there covers all the rest, and refusing
    // ends the conversion before anything is written. An error while checking counts as the file
    // not existing.
    if (o.overwrite) return true;
    for (const std::string &name : names) {
        std::error_code ignored;
        if (!std::filesystem::exists(name, ignored)) continue;
        if (overwrite(name.c_str(), 0)) return true;
        error = "not overwriting " + name + " (/o overwrites)";
        return false;
    }
    return true;
}

bool writePictures(TaviDecoder *decoder, const ConversionOptions &o, const TaviDecInfo &info,
                   FrameRange range, Crop crop, const Progress &progress, ConversionReport &report,
                   std::string &error) {
    const PictureNames names(o.output);
    // Frames before range.first may be decoded on the way there; the loop skips them.
    if (TaviDecSeekKey(decoder, range.first) < 0) {
        error = TaviDecError(decoder);
        return false;
    }
    const bool alpha = (info.videoFlags & TAVIDEC_ALPHA) != 0;
    // The decoded picture is assumed to be 4 bytes per pixel over its full width. Cropping only
    // moves the start pointer and keeps this pitch, so no pixels are copied.
    const size_t pitch = size_t{4} * info.pictureWidth;
    TaviDecFrame frame;
    for (;;) {
        const int32_t status = TaviDecNextFrame(decoder, &frame);
        if (status < 0) {
            error = TaviDecError(decoder);
            return false;
        }
        // A status of 0 means the file has no more frames.
        if (status == 0 || frame.frame > range.last) return true;
        if (frame.frame < range.first) continue;  // decoded on the way from the key frame
        // The count runs within the range: with frames 10 to 19, frame 12 shows as "Frame 12 (3 of
        // 10)".
        if (!progress("Frame " + std::to_string(frame.frame) + " (" +
                      std::to_string(frame.frame - range.first + 1) + " of " +
                      std::to_string(range.last - range.first + 1) + ")")) {
            error = "stopped";
            return false;
        }
        // The cropped top-left pixel is crop.y rows down and 4 bytes per column across: crop.x = 8
        // moves 32 bytes.
        const uint8_t *origin = frame.pixels + crop.y * pitch + size_t{crop.x} * 4;
        if (!writePng(names.name(frame.frame), origin, pitch, crop.width, crop.height, alpha,
                      error))
            return false;
        ++report.pictures;
        // Returns at the last frame, so no further frames are decoded.
        if (frame.frame == range.last) return true;
    }
}

// Sample frames [start, end) of a track at rate: from /j and /k, else from
// the frame range when /s or /e was given, else the whole track.
void soundSpan(const ConversionOptions &o, const TaviDecInfo &info, FrameRange range, uint32_t rate,
               uint64_t &start, uint64_t &end) {
    // Converts a frame index to sample frames, rounded down: at 25/1 fps, frame 50 at 44100 Hz is
    // 50 * 1 * 44100 / 25 = 88200.
    const auto atFrame = [&](uint64_t frame) {
        return frame * info.frameRateDen * rate / info.frameRateNum;
    };
    // The millisecond switches take priority over the frame range. The end uses last + 1 so that
    // the last frame's own time is included. UINT64_MAX means "until the track ends".
    start = o.soundStartMs >= 0 ? static_cast<uint64_t>(o.soundStartMs) * rate / 1000
            : o.firstFrame >= 0 ? atFrame(range.first)
                                : 0;
    end = o.soundEndMs >= 0  ? static_cast<uint64_t>(o.soundEndMs) * rate / 1000
          : o.lastFrame >= 0 ? atFrame(uint64_t{range.last} + 1)
                             : UINT64_MAX;
}

bool writeTrack(TaviDecoder *decoder, const ConversionOptions &o, const TaviDecInfo &info,
                FrameRange range, uint32_t track, const std::string &name, const Progress &progress,
                std::string &error) {
    TaviDecTrack t;
    TaviDecGetTrack(decoder, track, &t);
    // The decoder delivers 16-bit samples for the track. The output takes /r and /c when they are
    // given, else the track's own rate and channels.
    const SoundFormat in{t.sampleRate, t.channels, 16};
    const SoundFormat out{o.rate ? o.rate : t.sampleRate, o.channels ? o.channels : t.channels,
                          o.bits};
    uint64_t start, end;
    soundSpan(o, info, range, t.sampleRate, start, end);
    if (!progress("Sound track " + std::to_string(track + 1) + " to " + name)) {
        error = "stopped";
        return false;
    }
    WavOutput wav;
    if (!wav.open(name, in, out, error)) return false;
    // Holds 8192 sample frames, with the channels interleaved.
    std::vector<int16_t> buffer(8192 * t.channels);
    uint64_t position = 0;  // sample frames read
    for (;;) {
        const int32_t got =
            TaviDecAudio(decoder, track, buffer.data(), static_cast<uint32_t>(buffer.size()));
        if (got < 0) {
            error = TaviDecError(decoder);
            return false;
        }
        // The read comes before this check so that a decoder error is still reported even after
        // the end of the span.
        if (got == 0 || position >= end) break;
        const uint64_t frames = static_cast<uint32_t>(got) / t.channels;
        // Clamps the span to this buffer. With position 8192, 8192 frames and start 10000, from is
        // 1808; when the end lies beyond the buffer, to is 8192. Only the overlap is written.
        const uint64_t from = std::clamp(start, position, position + frames) - position;
        const uint64_t to = std::clamp(end, position, position + frames) - position;
        if (to > from &&
            !wav.write(buffer.data() + from * t.channels, (to - from) * t.channels, error))
            return false;
        position += frames;
    }
    return wav.finish(error);
}

}  // namespace

bool convert(const ConversionOptions &o, const Progress &progress, ConversionReport &report,
             std::string &error) {
    // Resets the report so that counts from an earlier call do not carry over.
    report = ConversionReport{};
    char reason[512];
    DecoderPtr decoder(
        TaviDecOpen(o.input.c_str(), o.pictures ? TAVIDEC_PIXELS : 0, reason, sizeof reason));
    if (!decoder) {
        error = o.input + ": " + reason;
        return false;
    }
    TaviDecInfo info;
    TaviDecGetInfo(decoder.get(), &info);
    FrameRange range;
    Crop crop;
    std::vector<uint32_t> tracks;
    // The frame range is checked even for sound-only output, because soundSpan uses it. The crop
    // is checked only when pictures are written.
    if (!frameRange(o, info, range, error) || (o.pictures && !cropArea(o, info, crop, error)) ||
        !chosenTracks(o, info, tracks, report, error))
        return false;

    std::vector<std::string> outputs;
    if (o.pictures) {
        const PictureNames names(o.output);
        // Every picture name is listed so that the existence check covers them all.
        for (uint32_t f = range.first; f <= range.last; ++f) outputs.push_back(names.name(f));
    }
    std::vector<std::string> soundNames;
    for (uint32_t track : tracks) {
        const bool several = tracks.size() > 1;
        // A single track written to a WAV output takes the output name as given. Otherwise
        // soundName builds the name from the output name and the track number counting from 1,
        // marking it when there are several tracks.
        soundNames.push_back(o.kind == OutputKind::Wav && !several
                                 ? o.output
                                 : soundName(o.output, track + 1, several));
        outputs.push_back(soundNames.back());
    }
    if (!mayWrite(o, outputs, error)) return false;

    if (o.pictures && !writePictures(decoder.get(), o, info, range, crop, progress, report, error))
        return false;
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (!writeTrack(decoder.get(), o, info, range, tracks[i], soundNames[i], progress, error))
            return false;
        // A sound file enters the report only after its track has finished.
        report.soundFiles.push_back(soundNames[i]);
    }
    return true;
}

}  // namespace taviconv
