// Fuzz target: the command lines of the mixer, the converter, the player and
// the analysis program. The input is split at zero bytes into arguments; the
// second argument is also offered as the player's quick-play switches. Each
// reader either accepts the line or says why not.
#include <cstdint>
#include <string>
#include <vector>

#include "conversion_options.h"
#include "mix_options.h"
#include "model/command_line.h"
#include "player_options.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> args;
    for (size_t at = 0; at <= text.size() && args.size() < 64;) {
        size_t end = text.find('\0', at);
        if (end == std::string::npos) end = text.size();
        args.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::vector<const char *> argv{"Tool"};
    for (const std::string &a : args) argv.push_back(a.c_str());
    const int argc = int(argv.size());

    std::string error;
    qel::mixer::MixOptions mix;
    if (!qel::mixer::readMixOptions(argc, argv.data(), mix, error)) REQUIRE(!error.empty());
    error.clear();
    taviconv::ConversionOptions conversion;
    if (!taviconv::readConversionOptions(argc, argv.data(), conversion, error))
        REQUIRE(!error.empty());

    const qel::analysis::ProgramOptions analysis = qel::analysis::ParseCommandLine(args);
    if (analysis.error.empty() && analysis.mode == qel::analysis::ProgramOptions::Mode::ExportPng)
        REQUIRE(analysis.width >= qel::analysis::kMinPictureSide &&
                analysis.width <= qel::analysis::kMaxPictureSide);

    const std::string quick = args.size() > 1 ? args[1] : "";
    (void)qel::player::ParsePlayerArguments(args, [&] { return quick; });
    return 0;
}
