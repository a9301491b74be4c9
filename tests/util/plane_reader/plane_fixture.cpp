/*
 * Builds test planes and their block records, then codes them with the block coder. makePlane
 * fills a source picture, and for non-key planes a reference that is the source shifted and
 * disturbed, and marks every record raw. randomiseRecords then rewrites each record's type,
 * parameter and motion, and groups some 2x2 blocks into scaled areas. encode runs encodePlane with
 * its own scratch pool and output buffer, and returns the coded bytes and the reconstruction.
 * There is one record for each whole 8x8 block, so edge pixels beyond the last whole block have no
 * record.
 */
#include "plane_fixture.h"

#include <gtest/gtest.h>

#include "video/scratch_pool.h"

namespace plane_test {

using namespace tavi::video;

Plane makePlane(std::mt19937 &rng, uint32_t width, uint32_t height, bool key) {
    Plane p;
    p.width = width;
    p.height = height;
    p.key = key;
    p.source.resize(size_t{width} * height);
    std::uniform_int_distribution<int> byte(0, 255), noise(-6, 6);
    const int base = byte(rng), slope = byte(rng) % 5;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Smooth gradient with slope 0 to 4; values over 255 wrap when cast: base 250, slope 4
            // at x+y=4 gives 258, stored as 2.
            int v = base + slope * static_cast<int>(x + y) / 2;
            // One tile in three on a 16x24 grid becomes noise.
            if ((x / 16 + y / 24) % 3 == 1) v = byte(rng);     // noisy areas
            // Columns 16 to 23 of every 40 become a hard edge: 30 in the first four columns, 220
            // in the last four.
            if ((x / 8) % 5 == 2) v = (x % 8 < 4) ? 30 : 220;  // hard edges
            p.source[y * width + x] = static_cast<uint8_t>(v);
        }
    }
    if (!key) {
        p.reference.resize(p.source.size());
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                // Each reference pixel is the source pixel at (x+3, y+1), wrapping at the plane's
                // edges, plus noise of -6 to 6 that wraps on the cast.
                const uint32_t sx = (x + 3) % width, sy = (y + 1) % height;
                p.reference[y * width + x] =
                    static_cast<uint8_t>(p.source[sy * width + sx] + noise(rng));
            }
        }
    }
    p.records.assign(size_t{p.columns()} * p.rows(), BlockRecord{});
    for (BlockRecord &r : p.records) r.type = kRaw;
    return p;
}

namespace {

int32_t randomParam(int type, std::mt19937 &rng) {
    std::uniform_int_distribution<int> any(0, 65535);
    switch (type) {
        case kRun: {
            // Mostly small tolerances, sometimes any.
            const int scan = static_cast<int>(rng() % 16);
            const int tolerance =
                rng() % 4 == 0 ? static_cast<int>(rng() % 256) : static_cast<int>(rng() % 24);
            return scan << 8 | tolerance;
        }
        case kResidue:
            return rng() % 3 == 0 ? 127 : static_cast<int32_t>(rng() % 40);
        case kIntra:
        case kInter:
            return static_cast<int32_t>(rng() % 16);
        case kFill:
            return static_cast<int32_t>(rng() % 256);
        case kPattern:
            return any(rng);
        default:
            return 0;
    }
}

}  // namespace

void randomiseRecords(Plane &plane, std::mt19937 &rng) {
    static constexpr int kKeyTypes[] = {kRun, kIntra, kFill, kPattern, kRaw};
    static constexpr int kAllTypes[] = {kSkip, kMotion, kRun,     kResidue, kIntra,
                                        kFill, kInter,  kPattern, kRaw};
    static constexpr int kSubTypes[] = {kRun, kIntra, kFill, kPattern, kRaw};
    const uint32_t columns = plane.columns(), rows = plane.rows();
    for (uint32_t by = 0; by < rows; ++by) {
        for (uint32_t bx = 0; bx < columns; ++bx) {
            BlockRecord &r = plane.record(bx, by);
            // Key planes pick only from the five types listed without reference types.
            r.type = plane.key ? kKeyTypes[rng() % 5] : kAllTypes[rng() % 9];
            r.param = randomParam(r.type, rng);
            const int span = 15;
            // Motion is limited to plus or minus 15 and keeps the moved 8x8 block inside the
            // plane: on a 40-wide plane, bx=4 gives highX = min(15, 40-8-32) = 0.
            const int lowX = std::max(-span, -static_cast<int>(bx * 8));
            const int highX = std::min(span, static_cast<int>(plane.width - 8 - bx * 8));
            const int lowY = std::max(-span, -static_cast<int>(by * 8));
            const int highY = std::min(span, static_cast<int>(plane.height - 8 - by * 8));
            r.motionX = static_cast<int8_t>(lowX + static_cast<int>(rng() % (highX - lowX + 1)));
            r.motionY = static_cast<int8_t>(lowY + static_cast<int>(rng() % (highY - lowY + 1)));
        }
    }
    // Scaled areas on the 16x16 grid: top-left type 1 and the parameter,
    // top-right the sub-type, the bottom row type 1.
    for (uint32_t by = 0; by + 1 < rows; by += 2) {
        for (uint32_t bx = 0; bx + 1 < columns; bx += 2) {
            // About one 2x2 group in four becomes a scaled area.
            if (rng() % 4 != 0) continue;
            const int sub = kSubTypes[rng() % 5];
            plane.record(bx, by).type = kScaled;
            plane.record(bx, by).param = randomParam(sub, rng);
            plane.record(bx + 1, by).type = sub;
            plane.record(bx, by + 1).type = kScaled;
            plane.record(bx + 1, by + 1).type = kScaled;
        }
    }
}

Coded encode(const Plane &plane) {
    Coded coded;
    std::vector<uint8_t> scratch(size_t{4} * plane.width * plane.height + 262144);
    // The encoder must give the whole pool back, which is checked after the call.
    ScratchPool pool(scratch.data(), scratch.size());
    std::vector<uint8_t> out(size_t{8} * plane.width * plane.height + 4096);
    coded.recon.assign(plane.source.size(), 0);
    const uint32_t size = encodePlane(
        coded.recon.data(), out.data(), static_cast<uint32_t>(out.size()), pool,
        plane.records.data(), plane.source.data(), plane.key ? nullptr : plane.reference.data(),
        plane.width, plane.height, plane.key, nullptr);
    EXPECT_GT(size, 0u) << "the block coder refused the plane";
    // The coded size is always a multiple of 4 bytes.
    EXPECT_EQ(size % 4, 0u);
    EXPECT_EQ(pool.used(), 0u) << "the pool was not given back";
    // Only the size bytes that were written are kept, so read-back tests can compare bytes
    // consumed exactly.
    coded.bytes.assign(out.begin(), out.begin() + size);
    return coded;
}

}  // namespace plane_test
