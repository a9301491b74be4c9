// What QELInfo tells about a Tavi or Zarvel file: the header's fields, the
// sound tracks, the frames (count, duration, key frames), the data rate
// (average, the largest frame, the fullest second) and, for Tavi files,
// whether every frame and track decodes. A report is a list of sections of
// labelled lines; the window and --text show the same text.
#pragma once

#include <string>
#include <vector>

namespace qel::info {

struct InfoLine {
    std::string label;
    std::string value;
};

struct InfoSection {
    std::string title;
    std::vector<InfoLine> lines;
};

struct InfoReport {
    std::string path;
    std::string kind;     // "Tavi file, version i", "Zarvel file, version 4"
    std::string error;    // the file could not be read at all
    bool faulty = false;  // some frame or track does not decode
    std::vector<InfoSection> sections;

    // The value of label in section title ("" when absent), for tests.
    std::string value(const std::string &title, const std::string &label) const;
};

InfoReport BuildReport(const std::string &path);

// The report as text: the name, the kind, then each section with its lines,
// labels in a column.
std::string ReportText(const InfoReport &report);

}  // namespace qel::info
