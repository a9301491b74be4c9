// Candidate lists of the 8x8 blocks of a plane (the low records).
#pragma once

#include <cstdint>

#include "tavimake.h"
#include "video/block_record.h"
#include "video/candidate.h"
#include "video/run_candidates.h"
#include "video/spatial_candidates.h"

namespace tavi::video {

// Gathers the candidates of single blocks of one plane (stride width).
class BlockCandidates {
public:
    // reference: the previous reconstruction, null in a key frame.
    BlockCandidates(const uint8_t *source, const uint8_t *reference, uint32_t width,
                    uint32_t height, bool key, const TaviPlaneStats &stats);

    // The candidates of the block at block column bx, row by, in the order
    // they are made, before any pruning: in a non-key frame skip (the list
    // ends when it is exact), fill (the list ends when it is exact),
    // pattern, the run staircase, intra, and in a non-key frame residue
    // steps, inter and motion at the record's motion vector; then raw.
    void collect(const BlockRecord &record, uint32_t bx, uint32_t by, CandidateList &list);

private:
    void addReferenceCandidates(const uint8_t *src, const uint8_t *pred, CandidateList &list);
    void addResidue(const uint8_t *src, const uint8_t *pred, const int8_t diff[64],
                    CandidateList &list);
    void addInter(const uint8_t *src, const uint8_t *pred, const int8_t diff[64],
                  CandidateList &list);

    const uint8_t *source_;
    const uint8_t *reference_;
    uint32_t width_, height_;
    bool withReference_;
    Estimates e_;
    RunCandidates runs_;
};

// Fills the low records of one plane (raster order): every record gets its
// list pruned to the hull, thinned to 32 entries and stored with the block
// type's estimate added to every rate. In a non-key frame the records must
// hold their motion vectors (motionSearch); in a key frame they are set to 0.
void buildCandidates8(BlockRecord *records, const uint8_t *source, const uint8_t *reference,
                      uint32_t width, uint32_t height, bool key, const TaviPlaneStats &stats);

// The same for the records of block row `blockRow` only; a list whose hull
// walk fails adds 1 to bandwidthErrors instead of showing its message.
void buildCandidateRow8(BlockRecord *records, const uint8_t *source, const uint8_t *reference,
                        uint32_t width, uint32_t height, bool key, const TaviPlaneStats &stats,
                        uint32_t blockRow, uint32_t &bandwidthErrors);

}  // namespace tavi::video
