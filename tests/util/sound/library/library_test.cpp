// The Huffman, sound input and sound writer families as callers of the shared
// library see them: exported under their C names with the signatures of the
// header, and working through the library.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <type_traits>

#include "qelutil.h"
#include "support/scratch_dir.h"

namespace {

template <auto Function, class Expected>
constexpr bool hasSignature = std::is_same_v<decltype(Function), Expected>;

static_assert(hasSignature<&HuffOpen, HuffTree *(*)(uint8_t)>);
static_assert(hasSignature<&HuffSetOutput, void (*)(HuffTree *, QELFileHandle *)>);
static_assert(hasSignature<&HuffInitStats, void (*)(HuffTree *)>);
static_assert(hasSignature<&HuffInitLasts, void (*)(HuffTree *)>);
static_assert(hasSignature<&HuffAddStat, void (*)(HuffTree *, uint32_t)>);
static_assert(hasSignature<&HuffStartEncode, int32_t (*)(HuffTree *)>);
static_assert(hasSignature<&HuffEncode, void (*)(HuffTree *, uint32_t)>);
static_assert(hasSignature<&HuffClose, void (*)(HuffTree *)>);
static_assert(hasSignature<&SFileGet, uint32_t (*)(SFileHandle *, void *, uint32_t)>);
static_assert(hasSignature<&SFileReset, void (*)(SFileHandle *)>);
static_assert(hasSignature<&CSFileSetOutput, void (*)(CSFileHandle *, QELFileHandle *)>);
static_assert(hasSignature<&CSFilePut, void (*)(CSFileHandle *, uint32_t)>);

std::set<std::string> exportedNames() {
    std::set<std::string> names;
    FILE *nm = popen("nm -D --defined-only '" QELUTIL_FILE "'", "r");
    if (!nm) return names;
    char line[512];
    while (std::fgets(line, sizeof line, nm)) {
        char address[64], kind[8], name[400];
        if (std::sscanf(line, "%63s %7s %399s", address, kind, name) == 3) names.insert(name);
    }
    pclose(nm);
    return names;
}

TEST(SoundLibrary, ExportsTheHuffmanSoundInputAndWriterFamilies) {
    const std::set<std::string> names = exportedNames();
    for (const char *name :
         {"HuffOpen", "HuffSetOutput", "HuffInitStats", "HuffInitLasts", "HuffAddStat",
          "HuffStartEncode", "HuffEncode", "HuffClose", "SFileOpen", "SFileGet", "SFileReset",
          "SFileClose", "SFileCommandLine", "CSFileOpen", "CSFileSetOutput", "CSFilePut",
          "CSFileClose", "CSFileCommandline"})
        EXPECT_TRUE(names.count(name)) << name;
}

TEST(SoundLibrary, WritesPacketsOfAHeaderlessSourceThroughTheLibrary) {
    qel::test::ScratchDir dir;
    const std::string raw = dir.path("sound.raw");
    std::ofstream(raw, std::ios::binary) << std::string(1000, '\x40');
    CSFileHandle *writer = CSFileOpen(raw.c_str(), 104, 0, 0, 0, 0, 0, 0, 0, 8000, 0, 0, 0, 0, 1);
    ASSERT_NE(writer, nullptr);
    const std::string name = dir.path("packets");
    QELFileHandle *out = QELFileCreate(4096, name.c_str());
    CSFileSetOutput(writer, out);
    CSFilePut(writer, 400);
    EXPECT_EQ(writer->lastDecoded, 400u);
    // One value throughout: every tree has one leaf, so the packet is tiny.
    EXPECT_EQ(writer->lastPacketSize, 12u);
    CSFileClose(writer);
    QELFileClose(out);
}

}  // namespace
