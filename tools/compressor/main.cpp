// Tavi: the compressor. Turns pictures and sound into a Tavi file through
// the encoder library; see Tavi --help.
#include <cstdio>
#include <string>

#include "src/compress_run.h"
#include "src/options.h"

int main(int argc, char **argv) {
    using namespace qel::compressor;
    Options options;
    std::string error;
    if (!parseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "Tavi: %s\n", error.c_str());
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(helpText(), stdout);
        return 0;
    }
    return runCompressor(options);
}
