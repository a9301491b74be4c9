// TaviMix: mixes a sound file into a Tavi file through the encoder library;
// see TaviMix --help.
#include <cstdio>
#include <string>

#include "src/mix_options.h"
#include "src/mix_run.h"

int main(int argc, char **argv) {
    using namespace qel::mixer;
    MixOptions options;
    std::string error;
    if (!readMixOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "TaviMix: %s\n", error.c_str());
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    return runMix(options);
}
