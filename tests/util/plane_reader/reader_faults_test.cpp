// The plane reader on records the block coder must refuse, on damaged and
// hostile streams, and on tree headers of every form.
#include <gtest/gtest.h>

#include <random>

#include "codec/bit_reader.h"
#include "codec/bit_writer.h"
#include "media/tavi_plane_reader.h"
#include "media/tavi_prefix_decoder.h"
#include "plane_fixture.h"
#include "platform/messages.h"
#include "video/tree_choice.h"

namespace plane_test {
namespace {

using namespace tavi::video;

qel::media::PlaneReadResult read(const Plane &plane, const std::vector<uint8_t> &bytes,
                                 std::vector<uint8_t> &picture) {
    picture.assign(plane.source.size(), 0);
    return qel::media::readPlane(bytes.data(), bytes.size(), plane.width, plane.height, plane.key,
                                 plane.key ? nullptr : plane.reference.data(), picture.data());
}

// A record the coder cannot code as it stands is reported and the block
// goes raw, so the plane still reads back as coded.
TEST(BlockCoderRefusals, ReportedAndCodedRawSoThePlaneStaysReadable) {
    struct Case {
        bool key;
        int type;
        int8_t motionX;
        const char *message;
    };
    const Case cases[] = {
        {true, 12, 0, "Unknown block type."},          {false, -1, 0, "Unknown block type."},
        {true, kSkip, 0, "Invalid block record."},      // no reference in a key frame
        {false, kMotion, -9, "Invalid block record."},  // points left of the plane
        {false, kScaled, 0, "Invalid block record."},   // top-right record holds no sub-type
    };
    std::mt19937 rng(1);
    for (const Case &c : cases) {
        qel::platform::ScriptedMessageBoxes boxes;
        Plane plane = makePlane(rng, 32, 16, c.key);
        plane.record(0, 0).type = c.type;
        plane.record(0, 0).motionX = c.motionX;
        plane.record(1, 0).type = kSkip;
        plane.record(1, 0).type = c.key ? kFill : kSkip;
        const Coded coded = encode(plane);
        const auto shown = boxes.shown();
        ASSERT_EQ(shown.size(), 1u) << c.type;
        EXPECT_EQ(shown[0].text, c.message);
        EXPECT_EQ(shown[0].caption, "Tavi Error");
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(coded.recon[y * 32 + x], plane.source[y * 32 + x]);
        std::vector<uint8_t> picture;
        const auto result = read(plane, coded.bytes, picture);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(picture, coded.recon);
    }
}

TEST(PlaneReader, ReportsWhatIsWrongAndWhere) {
    std::mt19937 rng(2);
    Plane plane = makePlane(rng, 32, 32, false);
    randomiseRecords(plane, rng);
    plane.record(1, 1).type = kSkip;
    const Coded coded = encode(plane);
    std::vector<uint8_t> picture;

    std::vector<uint8_t> cut(coded.bytes.begin(), coded.bytes.begin() + coded.bytes.size() / 2);
    auto result = read(plane, cut, picture);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("ends"), std::string::npos) << result.error;

    Plane asKey = plane;
    asKey.key = true;
    result = read(asKey, coded.bytes, picture);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("refers to a previous picture"), std::string::npos) << result.error;

    result = qel::media::readPlane(coded.bytes.data(), coded.bytes.size(), 30, 32, false,
                                   plane.reference.data(), picture.data());
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("30x32"), std::string::npos) << result.error;
}

// Truncated, bit-flipped and random streams: the reader must end with an
// error or a picture, never touch memory outside its buffers (ASan checks
// that) and never hang.
TEST(PlaneReader, SurvivesDamagedAndHostileStreams) {
    std::mt19937 rng(3);
    for (int round = 0; round < 12; ++round) {
        const bool key = round % 2 == 0;
        Plane plane = makePlane(rng, 40, 24 + 16 * (round % 3), key);
        randomiseRecords(plane, rng);
        const Coded coded = encode(plane);
        std::vector<uint8_t> picture;
        for (int damage = 0; damage < 40; ++damage) {
            std::vector<uint8_t> bytes = coded.bytes;
            switch (damage % 3) {
                case 0:
                    bytes.resize(rng() % bytes.size());
                    break;
                case 1:
                    for (int flips = 1 + static_cast<int>(rng() % 4); flips > 0; --flips)
                        bytes[rng() % bytes.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
                    break;
                default:
                    for (uint8_t &b : bytes) b = static_cast<uint8_t>(rng());
                    break;
            }
            const auto result = read(plane, bytes, picture);
            if (result.ok)
                EXPECT_LE(result.bytesConsumed, bytes.size());
            else
                EXPECT_FALSE(result.error.empty());
        }
    }
}

// Headers written for many symbol counts (tree 0, listed orders, merge
// orders of every depth) read back to the codes the writer fixed.
TEST(PrefixDecoder, ReadsEveryHeaderForm) {
    std::mt19937 rng(4);
    int listed = 0, merged = 0, plain = 0;
    for (int round = 0; round < 400; ++round) {
        uint32_t freq[16] = {};
        const int used = 1 + static_cast<int>(rng() % 16);
        for (int i = 0; i < used; ++i)
            freq[rng() % 16] = static_cast<uint32_t>(rng() % (round % 2 ? 30 : 5000));
        const TreeChoice choice = chooseTree(freq);
        (choice.tree == 0 ? plain : choice.listed ? listed : merged)++;
        const PrefixCode code = prefixCodeFor(choice);

        uint8_t out[256] = {};
        tavi::codec::BitWriter w(out, sizeof out);
        writeTreeHeader(w, choice);
        for (unsigned s = 0; s < 16; ++s) w.put(code.code[s], code.length[s]);
        w.align();

        tavi::codec::BitReader r(out, w.bytes());
        qel::media::PrefixDecoder decoder;
        std::string error;
        ASSERT_TRUE(decoder.readHeader(r, error)) << error;
        for (unsigned s = 0; s < 16; ++s) ASSERT_EQ(decoder.decode(r), s) << "round " << round;
    }
    EXPECT_GT(plain, 0);
    EXPECT_GT(listed, 0);
    EXPECT_GT(merged, 0);
}

}  // namespace
}  // namespace plane_test
