/*
 * Builds the report shown for one video file: BuildReport reads the frame index first, then picks
 * the Tavi or Zarvel path by the file's first three bytes and appends sections in a fixed order:
 * the header, one section per Tavi sound track, the frames, the data rate and, for Tavi, decoding.
 * The section builders only format values, except decodeSection and addIndexSections, which also
 * set report.faulty. ReportText turns the sections into aligned text, and InfoReport::value looks
 * a line up by section title and label.
 */
#include "file_report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "decode_check.h"
#include "file_headers.h"
#include "model/frame_index.h"
#include "rate_figures.h"

namespace qel::info {
namespace {

using analysis::ReadError;
using analysis::TFrameIndex;

// Inserts a comma every three digits from the right: for 1234567, at starts at 4 giving
// "1234,567", then at 1 giving "1,234,567"; numbers of three digits or fewer are left as they are.
std::string grouped(uint64_t value) {
    std::string digits = std::to_string(value);
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
    return digits;
}

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::string durationText(double seconds) {
    // Rounds to whole milliseconds before splitting, so 83.4567 seconds becomes 83457 ms and shows
    // as "83.457 seconds (1:23.457)"; minutes are not wrapped into hours.
    const auto millis = uint64_t(seconds * 1000 + 0.5);
    char clock[48];
    std::snprintf(clock, sizeof clock, "%llu:%02llu.%03llu",
                  static_cast<unsigned long long>(millis / 60000),
                  static_cast<unsigned long long>(millis / 1000 % 60),
                  static_cast<unsigned long long>(millis % 1000));
    return fixed(seconds, 3) + " seconds (" + clock + ")";
}

std::string frameList(const std::vector<uint32_t> &frames) {
    // Only the first 20 frame numbers are listed, with ", ..." after them, but the count in front
    // is always the full count; an empty list shows just "0".
    constexpr size_t kShown = 20;
    std::string text = grouped(frames.size());
    if (frames.empty()) return text;
    text += frames.size() == 1 ? " (frame " : " (frames ";
    for (size_t i = 0; i < frames.size() && i < kShown; ++i)
        text += (i ? ", " : "") + std::to_string(frames[i]);
    if (frames.size() > kShown) text += ", ...";
    return text + ")";
}

std::string bytesPerSecond(double value) {
    return grouped(uint64_t(value)) + " bytes per second";
}

InfoSection taviHeaderSection(const TaviHeader &h) {
    InfoSection s{"Header", {}};
    s.lines.push_back({"Magic", h.magic});
    std::string size = grouped(h.sizeMinus8);
    // The header's size field should equal the file length minus 8; the widening to 64 bits keeps
    // the +8 from wrapping when the field is near its maximum.
    if (uint64_t(h.sizeMinus8) + 8 != h.fileSize)
        size += " (but the file has " + grouped(h.fileSize) + " bytes)";
    s.lines.push_back({"File size - 8", size});
    s.lines.push_back({"Frames present", grouped(h.framesPresent)});
    s.lines.push_back({"Largest frame", grouped(h.largestFrame) + " bytes"});
    s.lines.push_back({"Frames declared", grouped(h.framesDeclared)});
    s.lines.push_back(
        {"Stored picture", std::to_string(h.width) + " x " + std::to_string(h.height)});
    const uint32_t mode = h.scaleMode();
    // Modes 3, 4 and 5 double the width and modes 1, 2, 4 and 5 double the height, so a 160 x 120
    // picture in mode 4 is shown as 320 x 240; any other mode leaves both as stored.
    const uint32_t shownWidth = h.width * (mode == 3 || mode == 4 || mode == 5 ? 2 : 1);
    const uint32_t shownHeight =
        h.height * (mode == 1 || mode == 2 || mode == 4 || mode == 5 ? 2 : 1);
    s.lines.push_back({"Scaling mode", ScaleModeText(mode) + ", shown as " +
                                           std::to_string(shownWidth) + " x " +
                                           std::to_string(shownHeight)});
    std::string rate = std::to_string(h.rateNum) + "/" + std::to_string(h.rateDen);
    // The frames-per-second figure is added only when both parts are non-zero, so a zero in either
    // field shows the raw fraction without a division.
    if (h.rateNum != 0 && h.rateDen != 0)
        rate += " (" + fixed(double(h.rateNum) / h.rateDen, 3) + " frames per second)";
    s.lines.push_back({"Frame rate", rate});
    std::string flags = hex(h.videoFlags) + ": ";
    flags += (h.videoFlags & 0x20000) ? "grayscale" : "colour";
    flags += (h.videoFlags & 0x100000) ? ", alpha plane" : ", no alpha";
    s.lines.push_back({"Video flags", flags});
    std::string tracks = grouped(h.trackCount);
    if (!h.tablesComplete) tracks += " (the track tables run past the end of the file)";
    s.lines.push_back({"Sound tracks", tracks});
    return s;
}

InfoSection trackSection(size_t number, const TaviTrackTables &t) {
    InfoSection s{"Sound track " + std::to_string(number + 1), {}};
    s.lines.push_back({"Identifier", std::to_string(t.identifier)});
    // The low 16 bits of table B hold the sample rate, bit 29 marks stereo and bit 30 marks 16-bit
    // source samples.
    s.lines.push_back({"Sample rate", grouped(t.format & 0xFFFF) + " Hz"});
    s.lines.push_back({"Channels", (t.format & (1u << 29)) ? "stereo" : "mono"});
    s.lines.push_back({"Source bits", (t.format & (1u << 30)) ? "16" : "8"});
    s.lines.push_back({"Largest packet", grouped(t.largestPacket) + " decoded bytes"});
    return s;
}

InfoSection framesSection(const TFrameIndex &index, double seconds, const RateFigures &r,
                          bool zarvel2) {
    InfoSection s{"Frames (counted from 0)", {}};
    s.lines.push_back({"Frame count", grouped(uint64_t(index.FrameCount))});
    s.lines.push_back({"Duration", durationText(seconds)});
    s.lines.push_back(
        {"Key frames", zarvel2 ? "not marked in a ZRV2 file" : frameList(r.keyFrames)});
    return s;
}

InfoSection rateSection(const TFrameIndex &index, const RateFigures &r) {
    InfoSection s{"Data rate", {}};
    s.lines.push_back({"Average", grouped(r.average) + " bytes per second"});
    if (index.FrameCount > 0) {
        s.lines.push_back({"Peak frame", bytesPerSecond(r.peakFrameRate) + " (frame " +
                                             std::to_string(r.peakFrame) + ", " +
                                             grouped(r.peakFrameBytes) + " bytes)"});
        s.lines.push_back({"Peak one-second window", bytesPerSecond(r.peakSecondRate) + " (" +
                                                         std::to_string(index.FramesPerSecond) +
                                                         " frames from frame " +
                                                         std::to_string(r.peakSecondFrame) + ")"});
    }
    s.lines.push_back({"All frames", grouped(r.totalBytes) + " bytes"});
    return s;
}

InfoSection decodeSection(const std::string &path, const TaviHeader &h, InfoReport &report) {
    InfoSection s{"Decoding", {}};
    // Only version i files go through the decoder; other versions get a single "not checked" line
    // and do not make the report faulty.
    if (h.magic[3] != 'i') {
        s.lines.push_back({"Frames", std::string("not checked: the decoder reads version i only, "
                                                 "this file is version ") +
                                         h.magic[3]});
        return s;
    }
    const DecodeCheck check = CheckDecoding(path);
    if (!check.opened) {
        report.faulty = true;
        s.lines.push_back({"File", "can't be decoded: " + check.openError});
        return s;
    }
    // A clean result needs both no failures and a decoded count equal to the frame count, so
    // frames that were neither decoded nor counted as failed also mark the report faulty.
    if (check.failed == 0 && check.decoded == check.frames) {
        s.lines.push_back({"Frames", "every frame decodes (" + grouped(check.decoded) + ")"});
    } else {
        report.faulty = true;
        s.lines.push_back({"Frames", grouped(check.failed) + " of " + grouped(check.frames) +
                                         " frames fail; the first: " + check.firstFailure});
    }
    for (size_t t = 0; t < check.tracks.size(); ++t) {
        const TrackCheck &track = check.tracks[t];
        std::string text;
        if (track.ok) {
            text = "decodes: " + grouped(track.bytes) + " bytes";
            // The playing time is worked out only for tracks that also appear in the header's
            // tables and have a non-zero rate, taking 2 bytes per sample per channel: 176400 bytes
            // of stereo at 44100 Hz gives 1.000 seconds.
            if (t < h.tracks.size()) {
                const uint32_t rate = h.tracks[t].format & 0xFFFF;
                const uint32_t channels = (h.tracks[t].format & (1u << 29)) ? 2 : 1;
                if (rate != 0)
                    text += " (" + fixed(double(track.bytes) / (2.0 * channels * rate), 3) +
                            " seconds of sound)";
            }
        } else {
            report.faulty = true;
            text = "fails: " + track.error;
        }
        s.lines.push_back({"Sound track " + std::to_string(t + 1), text});
    }
    return s;
}

void addIndexSections(InfoReport &report, ReadError indexError, const TFrameIndex &index,
                      double seconds, bool zarvel2) {
    // An unusable index replaces both the frames and the data-rate sections with a single line and
    // marks the report faulty, while the header sections already added stay in the report.
    if (indexError != ReadError::None) {
        report.faulty = true;
        report.sections.push_back(
            {"Frame index", {{"Frame index", "unusable: " + std::string(Describe(indexError))}}});
        return;
    }
    const RateFigures rates = ComputeRateFigures(index, seconds);
    report.sections.push_back(framesSection(index, seconds, rates, zarvel2));
    report.sections.push_back(rateSection(index, rates));
}

void taviReport(InfoReport &report, ReadError indexError, const TFrameIndex &index) {
    TaviHeader h;
    if (!ReadTaviHeader(report.path, h)) {
        report.error = "the file is shorter than a Tavi header";
        return;
    }
    report.kind = std::string("Tavi file, version ") + h.magic[3];
    report.sections.push_back(taviHeaderSection(h));
    for (size_t t = 0; t < h.tracks.size(); ++t)
        report.sections.push_back(trackSection(t, h.tracks[t]));
    // Duration is frames times rateDen over rateNum: 300 frames at 30000/1001 give 10.010 seconds.
    // A zero numerator gives 0, which leaves the average data rate at 0.
    const double seconds = h.rateNum != 0 ? double(index.FrameCount) * h.rateDen / h.rateNum : 0;
    addIndexSections(report, indexError, index, seconds, false);
    // Decoding comes last, after the header, track and index sections, and may set report.faulty
    // through the report it is given.
    report.sections.push_back(decodeSection(report.path, h, report));
}

void zarvelReport(InfoReport &report, ReadError indexError, const TFrameIndex &index) {
    ZarvelHeader h;
    if (!ReadZarvelHeader(report.path, h)) {
        report.error = "the file is shorter than a Zarvel header";
        return;
    }
    report.kind = std::string("Zarvel file, version ") + h.magic[3];
    InfoSection s{"Header", {}};
    s.lines.push_back({"Magic", h.magic});
    s.lines.push_back({"Frame count", std::to_string(h.frameCount)});
    // A non-negative field is read as milliseconds per frame; a negative one is the frame time,
    // negated, in 1/100000 second.
    s.lines.push_back({"Rate field", std::to_string(h.rateField) +
                                         (h.rateField >= 0 ? " (milliseconds per frame)"
                                                           : " (minus the frame time in "
                                                             "1/100000 second)")});
    // The index's frame time is in 1/100000 second: 6667 shows as 66.67 ms and 14.999 frames per
    // second. This line is left out when the index could not be read.
    if (indexError == ReadError::None)
        s.lines.push_back({"Frame time", fixed(index.FrameTime / 100.0, 2) + " ms (" +
                                             fixed(100000.0 / index.FrameTime, 3) +
                                             " frames per second)"});
    report.sections.push_back(s);
    const double seconds = double(index.FrameCount) * index.FrameTime / 100000.0;
    // The duration also comes from the index's frame time; only a version 2 magic ("ZRV2")
    // replaces the key-frame list with a note.
    addIndexSections(report, indexError, index, seconds, h.magic[3] == '2');
}

}  // namespace

// The first section with a matching title and, within it, the first line with a matching label
// wins; duplicates further on are never reached.
std::string InfoReport::value(const std::string &title, const std::string &label) const {
    for (const InfoSection &s : sections)
        if (s.title == title)
            for (const InfoLine &line : s.lines)
                if (line.label == label) return line.value;
    return "";
}

InfoReport BuildReport(const std::string &path) {
    InfoReport report;
    report.path = path;
    TFrameIndex index;
    const ReadError indexError = analysis::ReadFrameIndex(path, index);
    // Only an unopenable or unrecognised file ends the report with nothing but an error; other
    // index errors still get the header sections, with the index marked unusable.
    if (indexError == ReadError::CannotOpen || indexError == ReadError::UnknownFormat) {
        report.error = std::string(Describe(indexError));
        return report;
    }
    char magic[5] = {};
    // If the magic cannot be read, the array stays zeroed, does not match "ZRV", and the file is
    // handled as Tavi, where the header read then reports it as too short.
    ReadMagic(path, magic);
    if (std::memcmp(magic, "ZRV", 3) == 0)
        zarvelReport(report, indexError, index);
    else
        taviReport(report, indexError, index);
    return report;
}

std::string ReportText(const InfoReport &report) {
    std::string text = report.path + "\n";
    // A report with an error shows only the path and that error, none of its sections.
    if (!report.error.empty()) return text + "  error: " + report.error + "\n";
    text += "  " + report.kind + "\n";
    // The label column is as wide as the longest label across all sections, plus two spaces, so
    // every section lines up the same way.
    size_t width = 0;
    for (const InfoSection &s : report.sections)
        for (const InfoLine &line : s.lines) width = std::max(width, line.label.size());
    for (const InfoSection &s : report.sections) {
        text += "\n" + s.title + "\n";
        for (const InfoLine &line : s.lines)
            text += "  " + line.label + std::string(width + 2 - line.label.size(), ' ') +
                    line.value + "\n";
    }
    return text;
}

}  // namespace qel::info
