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

// The same for the records of area row `areaRow` only.
void buildCandidateRow16(BlockRecord *records, const uint8_t *source, const uint8_t *reference,
                         uint32_t width, bool key, const TaviPlaneStats &stats, uint32_t areaRow);

}  // namespace tavi::video
