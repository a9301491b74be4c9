// Reading hint files.
#include "hints.h"

#include <fstream>
#include <sstream>

#include "qelutil_switches.h"

namespace qel::compressor {

namespace {

// The size cap. readHintFile reads one byte more than this, so a file over the cap can be detected
// without asking for its size.
constexpr size_t kMaxHintFileBytes = 1 << 20;

// Splits on commas and on every byte up to 32 (space, tab, carriage return and control bytes).
// Both "10, 20" and "10 20\r" therefore give two fields, and runs of separators produce no empty
// fields.
std::vector<std::string> fieldsOf(const std::string &line) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : line) {
        if (c == ',' || static_cast<unsigned char>(c) <= 32) {
            if (!field.empty()) fields.push_back(field);
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    if (!field.empty()) fields.push_back(field);
    return fields;
}

// Accepts digits only, with no sign. Ten digits at most (9999999999) always fit stoll's int64
// result, and the value is then compared with the maximum.
bool wholeNumber(const std::string &text, int64_t maximum, int64_t &value) {
    if (text.empty() || text.size() > 10 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoll(text);
    return value <= maximum;
}

}  // namespace

bool parseHints(const std::string &text, const std::string &source, std::vector<Hint> &hints,
                std::string &error) {
    std::istringstream lines(text);
    std::string line;
    for (uint32_t number = 1; std::getline(lines, line); number++) {
        const std::vector<std::string> fields = fieldsOf(line);
        // fieldsOf never yields an empty field, so fields[0][0] always exists. A comment marker
        // counts only at the start of the first field.
        if (fields.empty() || fields[0][0] == '#' || fields[0][0] == ';') continue;
        // The error carries the line number, counted from 1 over every line including skipped
        // ones. The first bad line ends parsing, but hints from earlier lines stay appended to
        // hints.
        const auto fail = [&](const std::string &reason) {
            error = "hint file '" + source + "', line " + std::to_string(number) + ": " + reason;
            return false;
        };
        if (fields.size() < 2 || fields.size() > 5)
            return fail("expected start end [rate [peak [key]]]");
        Hint hint;
        int64_t start = 0, end = 0, key = 0;
        if (!wholeNumber(fields[0], 0x7FFFFFFF, start) || !wholeNumber(fields[1], 0x7FFFFFFF, end))
            return fail("start and end must be frame numbers");
        // Equal start and end is accepted as a one-frame range.
        if (end < start) return fail("the end comes before the start");
        hint.start = uint32_t(start);
        hint.end = uint32_t(end);
        // The rate is read straight into the hint. A value of 0 means "keep /d", as resolved in
        // FramePlan::setTargets.
        if (fields.size() > 2 && !wholeNumber(fields[2], 0x7FFFFFFF, hint.rate))
            return fail("'" + fields[2] + "' is not a data rate");
        if (fields.size() > 3) {
            int32_t num = 0, den = 1;
            const char *after = atofr(fields[3].c_str(), &num, &den);
            // atofr must consume the whole field. Negatives, a leading '.', and fields over 20
            // characters are refused.
            if (*after != '\0' || num < 0 || fields[3][0] == '.' || fields[3].size() > 20)
                return fail("'" + fields[3] + "' is not a peak");
            // A peak of 0 leaves hint.peak not given, which keeps /m.
            if (num > 0) hint.peak = {num, den};
        }
        if (fields.size() > 4) {
            if (!wholeNumber(fields[4], 1, key)) return fail("key must be 0 or 1");
            hint.key = key == 1;
        }
        hints.push_back(hint);
    }
    return true;
}

bool readHintFile(const std::string &name, std::vector<Hint> &hints, std::string &error) {
    std::ifstream file(name, std::ios::binary);
    if (!file) {
        error = "hint file '" + name + "' cannot be opened";
        return false;
    }
    // Reads at most one byte past the cap; gcount then trims the string to the bytes actually
    // read.
    std::string text(kMaxHintFileBytes + 1, '\0');
    file.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(file.gcount()));
    if (text.size() > kMaxHintFileBytes) {
        error = "hint file '" + name + "' is larger than " + std::to_string(kMaxHintFileBytes) +
                " bytes";
        return false;
    }
    return parseHints(text, name, hints, error);
}

}  // namespace qel::compressor
