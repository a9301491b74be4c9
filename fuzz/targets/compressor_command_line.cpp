// Fuzz target: the compressor's command line and hint files. The input is
// split at zero bytes into arguments; the whole input is also read as a
// hint file.
#include <cstdint>
#include <string>
#include <vector>

#include "hints.h"
#include "options.h"

using namespace qel::compressor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> args{"Tavi"};
    size_t at = 0;
    while (at <= text.size() && args.size() < 64) {
        size_t end = text.find('\0', at);
        if (end == std::string::npos) end = text.size();
        args.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::vector<const char *> argv;
    for (const std::string &a : args) argv.push_back(a.c_str());
    Options options;
    std::string error;
    parseCommandLine(int(argv.size()), argv.data(), options, error);
    std::vector<Hint> hints;
    parseHints(text, "fuzz", hints, error);
    return 0;
}
