// Fuzz target: what the launcher reads from outside: the first bytes of a
// file (the header probe) and selection texts (names, quoting, sequence
// marks, extensions, output names, numbered sequences among real files).
//
// Input: the first 8 bytes are the probed file's start; the rest is a
// selection text. Names of the selection are looked up in a folder that
// holds the sequence f01.tga to f03.tga, so some of them form sequences.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/names.h"
#include "model/probe.h"
#include "model/selection.h"
#include "model/sequence.h"
#include "platform/messages.h"
#include "scratch_file.h"

using namespace qel::launcher;

namespace {

// Boxes nobody sees, answered Yes.
class SilentBoxes final : public qel::platform::MessageBoxes {
public:
    int show(std::string_view, std::string_view, uint32_t) override {
        return qel::platform::AnswerYes;
    }
};

struct Folder {
    std::string path;
    Folder() {
        const char *dir = std::getenv("TMPDIR");
        path = std::string(dir && *dir ? dir : "/tmp") + "/fuzz-launcher-XXXXXX";
        REQUIRE(mkdtemp(path.data()) != nullptr);
        for (const char *name : {"f01.tga", "f02.tga", "f03.tga"})
            std::fclose(std::fopen((path + "/" + name).c_str(), "wb"));
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

void probe(const uint8_t *data, size_t size) {
    static qel::fuzz::ScratchFile file("fuzz-probe");
    file.write(data, size);
    const ProbeResult classified =
        ClassifyHeader(std::string_view(reinterpret_cast<const char *>(data), size));
    REQUIRE(ProbeVideo("\"" + file.path() + "\" next", "/") == classified);
}

void names(const std::string &text) {
    size_t from = 0, count = 0;
    while (const std::optional<NameSpan> span = FindNextName(text, from)) {
        REQUIRE(span->start >= from && span->start <= span->nameBegin);
        REQUIRE(span->nameBegin <= span->nameEnd && span->nameEnd <= span->rest);
        REQUIRE(span->rest <= text.size() && span->rest > from);
        from = span->rest;
        ++count;
    }
    std::string name;
    std::optional<std::string_view> rest = text;
    size_t taken = 0;
    do {
        rest = NextName(name, rest);
        ++taken;
    } while (rest);
    REQUIRE(taken == std::max<size_t>(count, 1));
    (void)RequireSingleName(text);

    std::string remaining = NormaliseSelection(text);
    while (!remaining.empty()) {
        const size_t before = remaining.size();
        const std::string first = TakeFirstQuoted(remaining);
        REQUIRE(remaining.size() < before || first.empty());
        if (remaining.size() == before) break;
    }
}

void outputNames(const std::string &text) {
    REQUIRE(ExtensionOf(text) <= text.size());
    (void)HasListExtension(text);
    for (int kind = 0; kind <= int(OutputKind::Exe); ++kind) {
        std::string name = text;
        DefaultOutputName(name, OutputKind(kind));
        std::string renamed = text;
        SetExtension(renamed, InfoOf(OutputKind(kind)).extension);
        REQUIRE(renamed.size() >= 4);
    }
}

void sequences(const std::string &text) {
    static Folder folder;
    std::string remaining = text;
    std::string name;
    NextName(name, std::string_view(text));
    const std::string original = remaining;
    if (const auto sequence = DetectSequence(name, &remaining, folder.path)) {
        REQUIRE(sequence->first < sequence->last);
    }
    // Marks only ever add bytes; erasing the marked names keeps the rest.
    REQUIRE(remaining.size() >= original.size());
    std::string offered = name;
    std::string left = text;
    OfferSequence(offered, &left, folder.path);
    std::string marked = text;
    MarkName(marked, name);
    EraseMarkedNames(marked);
    REQUIRE(marked.size() <= text.size() + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    static SilentBoxes boxes;
    static bool installed = (qel::platform::installMessageBoxes(&boxes), true);
    (void)installed;
    const size_t head = std::min<size_t>(size, 8);
    probe(data, head);
    const std::string text(reinterpret_cast<const char *>(data + head), size - head);
    names(text);
    outputNames(text);
    sequences(text);
    return 0;
}
