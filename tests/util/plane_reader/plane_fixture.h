// Planes and block records for coding a plane and reading it back.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "video/block_coder.h"
#include "video/block_record.h"

namespace plane_test {

using tavi::video::BlockRecord;

struct Plane {
    uint32_t width = 0, height = 0;
    bool key = true;
    std::vector<uint8_t> source, reference;  // reference empty in a key frame
    std::vector<BlockRecord> records;
    uint32_t columns() const { return width / 8; }
    uint32_t rows() const { return height / 8; }
    BlockRecord &record(uint32_t bx, uint32_t by) { return records[by * columns() + bx]; }
};

struct Coded {
    std::vector<uint8_t> bytes;  // exactly the plane's bitstream
    std::vector<uint8_t> recon;
};

// A plane of smooth areas, edges and noise, with a reference that is the
// source moved and disturbed a little; records all raw.
Plane makePlane(std::mt19937 &rng, uint32_t width, uint32_t height, bool key);

// Gives every block a random coding: all ten types in non-key frames (no
// reference types in key frames), parameters over their whole ranges,
// scaled areas laid out as the allocation lays them out.
void randomiseRecords(Plane &plane, std::mt19937 &rng);

// Codes the plane; fails the test when the block coder refuses.
Coded encode(const Plane &plane);

}  // namespace plane_test
