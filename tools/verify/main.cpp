// tavi-verify: decodes Tavi files whole and reports on them.
//
//   tavi-verify [--summary] [--demo-clip] FILE.tav...
//       decodes every frame and track of each file; prints a line per frame
//       (key flag, record, audio and plane bytes; not with --summary), a line
//       per track, every inconsistency, and the verdict. With --demo-clip, the
//       PSNR of the pictures and the SNR of the first track against tavi-demo's
//       built-in clip follow (for the demo's own file).
//   tavi-verify --encode-check OUTPUT.tav [--frames N] [--size WxH] [--flags F] [--rate BYTES]
//       encodes a generated clip (moving pictures, two tracks of a chord)
//       through the encoder with its reconstruction observer, decodes the file
//       and compares every frame's planes with the encoder's reconstruction;
//       prints the PSNR of the decoded pictures against the encoder's input
//       and each track's SNR.
// Exit status 0 when everything verifies, 1 when not, 2 for a usage error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "demo_reference.h"
#include "encode_check.h"
#include "file_check.h"

namespace {

const char kUsage[] =
    "usage: tavi-verify [--summary] [--demo-clip] FILE.tav...\n"
    "       tavi-verify --encode-check OUTPUT.tav [--frames N] [--size WxH] [--flags F] "
    "[--rate BYTES]\n";

bool number(const char *text, uint32_t &value) {
    char *end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    if (!*text || *end || v > 0xFFFFFFFFul) return false;
    value = static_cast<uint32_t>(v);
    return true;
}

int usageError(const std::string &text) {
    std::fprintf(stderr, "tavi-verify: %s\n%s", text.c_str(), kUsage);
    return 2;
}

int encodeCheckMain(int argc, char **argv) {
    verify::EncodeCheckOptions options;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue) {
            if (!number(argv[++i], options.frames) || options.frames == 0)
                return usageError("--frames takes a count of 1 or more");
        } else if (arg == "--size" && hasValue) {
            const char *size = argv[++i];
            const char *x = std::strchr(size, 'x');
            if (!x ||
                !number(std::string(size, static_cast<size_t>(x - size)).c_str(), options.width) ||
                !number(x + 1, options.height) || options.width < 2 || options.height < 2 ||
                options.width > 4096 || options.height > 4096)
                return usageError("--size takes WIDTHxHEIGHT, 2 to 4096 each");
        } else if (arg == "--flags" && hasValue) {
            if (!number(argv[++i], options.flags)) return usageError("--flags takes a number");
        } else if (arg == "--rate" && hasValue) {
            if (!number(argv[++i], options.rate)) return usageError("--rate takes a byte count");
        } else if (options.output.empty() && (arg.empty() || arg[0] != '-')) {
            options.output = arg;
        } else {
            return usageError("unknown argument " + arg);
        }
    }
    if (options.output.empty()) return usageError("--encode-check needs an output name");
    return verify::encodeCheck(options, stdout) ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--encode-check") == 0)
        return encodeCheckMain(argc, argv);
    verify::FileCheckOptions options;
    bool demoClip = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--summary") == 0) {
            options.frameTable = false;
        } else if (std::strcmp(argv[i], "--demo-clip") == 0) {
            demoClip = true;
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            return usageError(std::string("unknown option ") + argv[i]);
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.empty()) return usageError("no file named");
    bool ok = true;
    for (const std::string &file : files) {
        const bool sound = verify::checkFile(file, options, stdout);
        if (sound && demoClip) verify::compareWithDemoClip(file, stdout);
        ok &= sound;
    }
    return ok ? 0 : 1;
}
