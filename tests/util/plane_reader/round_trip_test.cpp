// Planes coded by the block coder and read back by the plane reader must
// give exactly the block coder's reconstruction and use exactly the bytes
// written.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "media/tavi_plane_reader.h"
#include "plane_fixture.h"
#include "platform/messages.h"

namespace plane_test {
namespace {

using namespace tavi::video;

void expectReadBack(const Plane &plane, const Coded &coded, const char *what) {
    // Extra bytes after the plane (the next plane of the frame record) must
    // be left alone.
    std::vector<uint8_t> data = coded.bytes;
    data.insert(data.end(), {0xA5, 0x5A, 0xFF, 0x00, 0x13, 0x37, 0x00, 0x01});
    std::vector<uint8_t> picture(plane.source.size(), 0x77);
    const qel::media::PlaneReadResult result =
        qel::media::readPlane(data.data(), data.size(), plane.width, plane.height, plane.key,
                              plane.key ? nullptr : plane.reference.data(), picture.data());
    ASSERT_TRUE(result.ok) << what << ": " << result.error;
    EXPECT_EQ(result.bytesConsumed, coded.bytes.size()) << what;
    EXPECT_TRUE(picture == coded.recon)
        << what << ": decoded picture differs from the reconstruction";
}

struct Size {
    uint32_t width, height;
};

TEST(PlaneRoundTrip, RandomRecordsOfEveryTypeDecodeToTheReconstruction) {
    // Odd multiples of 8 (24, 40, 56, 72, 88) leave a block column or row
    // outside every scaled area.
    const std::array<Size, 7> sizes = {
        {{8, 8}, {24, 40}, {40, 24}, {56, 72}, {64, 48}, {88, 56}, {320, 72}}};
    std::mt19937 rng(20240611);
    std::array<int, 10> typesSeen{};
    for (const Size &size : sizes) {
        for (bool key : {true, false}) {
            for (int round = 0; round < 4; ++round) {
                Plane plane = makePlane(rng, size.width, size.height, key);
                randomiseRecords(plane, rng);
                for (size_t i = 0; i < plane.records.size(); ++i) {
                    const int t = plane.records[i].type;
                    ++typesSeen[t];
                    if (t == kScaled && i + 1 < plane.records.size())
                        ++typesSeen[plane.records[i + 1].type];
                }
                const Coded coded = encode(plane);
                const std::string what = std::to_string(size.width) + "x" +
                                         std::to_string(size.height) + (key ? " key" : " inter") +
                                         " round " + std::to_string(round);
                expectReadBack(plane, coded, what.c_str());
                if (HasFatalFailure()) return;
            }
        }
    }
    for (int t = 0; t < 10; ++t) EXPECT_GT(typesSeen[t], 0) << "block type " << t << " never coded";
}

TEST(PlaneRoundTrip, LongChunksAndManyRows) {
    // Raw rows close a colour chunk every row; block types of a narrow plane
    // stay in one chunk over many rows; a bundle that runs dry before the
    // last row ends with a zero count.
    std::mt19937 rng(7);
    Plane plane = makePlane(rng, 640, 32, false);
    randomiseRecords(plane, rng);
    for (uint32_t bx = 0; bx < plane.columns(); ++bx) plane.record(bx, 1).type = kRaw;
    expectReadBack(plane, encode(plane), "wide");

    Plane tall = makePlane(rng, 16, 1200, false);
    randomiseRecords(tall, rng);
    for (uint32_t by = 100; by < tall.rows(); ++by) {
        for (uint32_t bx = 0; bx < 2; ++bx) tall.record(bx, by).type = kFill;
    }
    expectReadBack(tall, encode(tall), "tall");
}

TEST(PlaneRoundTrip, UniformPlanesUseTheShortChunkForms) {
    // All fill blocks of one colour: block types all 6 (repeat codes), one
    // colour chunk with flag 1; all skip blocks: block types all 0.
    std::mt19937 rng(3);
    for (int type : {kFill, kSkip, kMotion}) {
        Plane plane = makePlane(rng, 136, 40, false);
        for (BlockRecord &r : plane.records) {
            r.type = type;
            r.param = 99;
            r.motionX = 0;
            r.motionY = 0;
        }
        const Coded coded = encode(plane);
        expectReadBack(plane, coded, "uniform");
    }
}

TEST(PlaneRoundTrip, ResiduesCutEarlyShowOnlyTheStepsSent) {
    std::mt19937 rng(11);
    Plane plane = makePlane(rng, 48, 48, false);
    for (size_t i = 0; i < plane.records.size(); ++i) {
        BlockRecord &r = plane.records[i];
        r.type = kResidue;
        r.param = static_cast<int32_t>(i % 8);  // 1..8 steps
        r.motionX = 0;
        r.motionY = 0;
    }
    const Coded coded = encode(plane);
    expectReadBack(plane, coded, "residues");
    // Eight steps or fewer cannot rebuild a noisy block exactly.
    EXPECT_NE(coded.recon, plane.source);
}

TEST(PlaneRoundTrip, PatternWithExactlyHalfFirstColour) {
    std::mt19937 rng(5);
    Plane plane = makePlane(rng, 16, 8, true);
    for (int i = 0; i < 64; ++i) plane.source[(i / 8) * 16 + i % 8] = (i * 5 % 64) < 32 ? 40 : 200;
    int near40 = 0;
    for (int i = 0; i < 64; ++i) near40 += plane.source[(i / 8) * 16 + i % 8] == 40;
    ASSERT_EQ(near40, 32);
    plane.record(0, 0).type = kPattern;
    plane.record(0, 0).param = 40 | 200 << 8;
    const Coded coded = encode(plane);
    expectReadBack(plane, coded, "pattern");
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(coded.recon[(i / 8) * 16 + i % 8], plane.source[(i / 8) * 16 + i % 8]);
}

TEST(PlaneRoundTrip, ScaledAreasWhateverTheirLayout) {
    // Records that do not follow the allocation's layout (scaled blocks at
    // odd columns, missing bottom halves, sub-types that cannot be scaled)
    // still give a plane that reads back as coded.
    qel::platform::ScriptedMessageBoxes boxes;
    std::mt19937 rng(99);
    for (int round = 0; round < 20; ++round) {
        Plane plane = makePlane(rng, 40, 40, round % 2 == 0);
        randomiseRecords(plane, rng);
        for (BlockRecord &r : plane.records) {
            if (rng() % 3 == 0) r.type = kScaled;
        }
        expectReadBack(plane, encode(plane), "scaled layouts");
    }
}

}  // namespace
}  // namespace plane_test
