// Fuzz target: list files and sequence patterns. Every line is taken apart
// on its own, then the whole text is read as a list file (from a file, as
// the tools read it) for a bounded number of entries, twice, and both
// passes must agree.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "media/input/list_file.h"
#include "media/input/sequence_pattern.h"

using namespace qel::media::input;

namespace {

char scratchName[] = "/tmp/fuzz-list-XXXXXX";

void removeScratch() { unlink(scratchName); }

// One file for the whole run, removed at exit.
std::string scratchFile() {
    const int fd = mkstemp(scratchName);
    if (fd < 0) std::abort();
    close(fd);
    std::atexit(removeScratch);
    return scratchName;
}

std::vector<std::string> pass(ListFileReader &reader) {
    std::vector<std::string> names;
    ListEntry entry;
    for (int i = 0; i < 300; i++) {
        const int r = reader.next(entry);
        if (r <= 0) {
            if (r < 0) names.push_back("error: " + reader.error());
            break;
        }
        names.push_back(entry.name + "|" + std::to_string(entry.start) + "|" +
                        std::to_string(entry.end));
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string line(text.substr(at, end - at));
        const ListLine parsed = parseListLine(line.c_str());
        SequencePattern pattern;
        std::string error;
        if (parseSequencePattern(parsed.text, pattern, error)) (void)pattern.member(pattern.last);
        at = end + 1;
    }

    static const std::string name = scratchFile();
    std::FILE *file = std::fopen(name.c_str(), "wb");
    if (!file) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    ListFileReader reader;
    std::string error;
    if (!reader.open(name, error)) std::abort();
    const std::vector<std::string> first = pass(reader);
    reader.close();
    if (!reader.open(name, error)) std::abort();
    if (pass(reader) != first) std::abort();
    return 0;
}
