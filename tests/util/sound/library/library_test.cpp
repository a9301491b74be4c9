// The Huffman, sound input and sound writer families as callers of the shared
// library see them: exported under their C names with the signatures of the
// header, and working through the library.
#include <gtest/gtest.h>

#include <fstream>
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

TEST(SoundLibrary, EveryFunctionOfTheFamiliesLinksFromTheLibrary) {
    // Each name must resolve in the shared library when this test is linked.
    const void *functions[] = {
        reinterpret_cast<const void *>(&HuffOpen),
        reinterpret_cast<const void *>(&HuffSetOutput),
        reinterpret_cast<const void *>(&HuffInitStats),
        reinterpret_cast<const void *>(&HuffInitLasts),
        reinterpret_cast<const void *>(&HuffAddStat),
        reinterpret_cast<const void *>(&HuffStartEncode),
        reinterpret_cast<const void *>(&HuffEncode),
        reinterpret_cast<const void *>(&HuffClose),
        reinterpret_cast<const void *>(&SFileOpen),
        reinterpret_cast<const void *>(&SFileGet),
        reinterpret_cast<const void *>(&SFileReset),
        reinterpret_cast<const void *>(&SFileClose),
        reinterpret_cast<const void *>(&SFileCommandLine),
        reinterpret_cast<const void *>(&CSFileOpen),
        reinterpret_cast<const void *>(&CSFileSetOutput),
        reinterpret_cast<const void *>(&CSFilePut),
        reinterpret_cast<const void *>(&CSFileClose),
        reinterpret_cast<const void *>(&CSFileCommandline),
    };
    for (const void *function : functions) EXPECT_NE(function, nullptr);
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
