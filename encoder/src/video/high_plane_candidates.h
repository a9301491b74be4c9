// Candidate lists of the high-plane of a plane: every whole 16x16 area coded
// as one 8x8 block at half resolution (the scaled block type).
#pragma once

#include <cstdint>

#include "tavimake.h"
#include "video/block_record.h"
#include "video/candidate.h"
#include "video/run_candidates.h"
#include "video/spatial_candidates.h"

namespace tavi::video {

// Gathers the scaled candidates of single 16x16 areas of one plane.
class HighPlaneCandidates {
public:
    // reference: the previous reconstruction, null in a key frame.
    HighPlaneCandidates(const uint8_t *source, const uint8_t *reference, uint32_t width, bool key,
                        const TaviPlaneStats &stats);

    // The candidates of the area at area column ax, row ay before pruning:
    // none when its shrunk picture doubled equals the reference; else fill
    // of the area's own values (the list ends when it is exact), then
    // pattern, the run staircase, intra and raw of the shrunk block. Errors
    // are measured on the whole area.
    void collect(uint32_t ax, uint32_t ay, CandidateList &list);

private:
    const uint8_t *source_;
    const uint8_t *reference_;
    uint32_t width_;
    Estimates e_;
    RunCandidates runs_;
};

// Fills the high-plane records of one plane (floor(width/16) x
// floor(height/16), raster order): each list pruned to its staircase,
// thinned to 31 entries (room for the merge's keep-the-8x8-blocks
// candidate) and stored with two block types and a sub-block type added to
// every rate.
void buildCandidates16(BlockRecord *records, const uint8_t *source, const uint8_t *reference,
                       uint32_t width, uint32_t height, bool key, const TaviPlaneStats &stats);

// The same for the records of area row `areaRow` only. With the plane's
// low records (their lists built), an area whose four 8x8 blocks keep
// themselves whatever the area offers (keepsItsBlocks) gets an empty list:
// the merge then leaves it exactly as it would with its full list.
void buildCandidateRow16(BlockRecord *records, const uint8_t *source, const uint8_t *reference,
                         uint32_t width, bool key, const TaviPlaneStats &stats, uint32_t areaRow,
                         const BlockRecord *low = nullptr);

// The smallest rate, with its block-type symbols, that any scaled coding of
// an area can have: the fill's colour or an intra block's DC and quantiser
// bits (pattern, runs and raw cost at least one colour). -1 when an
// estimate lies outside the range that keeps every rate far from overflow.
int64_t cheapestScaledRate(const TaviPlaneStats &stats);

// True when each of the four 8x8 blocks from topLeft (columns apart) has a
// single candidate with no error and together they cost less than
// cheapestScaled: the merge's hull then starts and ends at keeping the
// blocks, whatever the area's list holds. Still parts of a picture are such
// areas.
bool keepsItsBlocks(const BlockRecord *topLeft, uint32_t columns, int64_t cheapestScaled);

}  // namespace tavi::video
