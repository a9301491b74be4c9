/*
 * Builds the candidate list of every 8x8 block of a plane, each entry a coding type with its rate
 * in 1/256 bit, its error as a sum of absolute differences, and a parameter. BlockCandidates keeps
 * the plane pointers, whether a reference may be read, and estimates taken from the plane stats.
 * Its collect adds skip, fill, the pattern, run and intra entries, the reference entries (residue
 * steps, inter quantisers and motion) when the motion-compensated block lies inside the plane, and
 * raw last. buildCandidateRow8 calls collect for each block of one row, cuts the list with
 * pruneHull and thin, and stores it in the block's record. buildCandidates8 does this for every
 * row and shows each row's hull errors.
 */
#include "video/block_candidates.h"

#include <algorithm>
#include <cstddef>

#include "codec/coefficient_coding.h"
#include "codec/dct.h"
#include "codec/quant_tables.h"
#include "codec/quantise.h"
#include "codec/residue_coding.h"
#include "video/block_sad.h"
#include "video/candidate_pruning.h"
#include "video/sorted_block.h"

namespace tavi::video {
namespace {

// The highest step index kept as a residue param. Steps count from 0, so at most 128 residue
// entries are added, and every index fits the 7 bits (1792 = 7 x 256) that each rate charges.
constexpr int kLastResidueStep = 127;

}  // namespace

// A reference is read only in a non-key frame that has one; a key frame ignores any reference it
// is given.
BlockCandidates::BlockCandidates(const uint8_t *source, const uint8_t *reference, uint32_t width,
                                 uint32_t height, bool key, const TaviPlaneStats &stats)
    : source_(source),
      reference_(reference),
      width_(width),
      height_(height),
      withReference_(!key && reference != nullptr),
      e_(stats) {}

void BlockCandidates::collect(const BlockRecord &record, uint32_t bx, uint32_t by,
                              CandidateList &list) {
    // The list is reused from block to block, so it must start empty.
    list.clear();
    const ptrdiff_t stride = width_;
    const uint32_t x = bx * 8, y = by * 8;
    const uint8_t *src = source_ + y * stride + x;
    if (withReference_) {
        // Skip has rate 0 here and the SAD to the co-located reference block as its error. When
        // that SAD is zero, no other entry can do better, so the list ends.
        const int32_t error = blockSad(src, stride, reference_ + y * stride + x, stride);
        list.add(kSkip, 0, error, 0);
        if (error == 0) return;
    }

    // The block is copied into 64 contiguous bytes because the source rows are width apart.
    uint8_t block[64], sorted[64];
    for (int row = 0; row < 8; ++row)
        std::copy(src + row * stride, src + row * stride + 8, block + row * 8);
    sortBlockValues(block, sorted);
    const ErrorMeasure measure = ErrorMeasure::block(src, stride);
    // A zero from addFill ends the list before the pattern, reference and raw entries, just as an
    // exact skip does.
    if (addFill(list, fillColour(sorted, 64), measure, e_) == 0) return;
    addPatternRunsIntra(list, block, sorted, measure, e_, runs_);

    // The shifted position is computed in int64_t so that a negative vector cannot wrap. With
    // width 64, x = 56 and motionX = 1, mx + 8 = 65 > 64, so this block gets no residue, inter or
    // motion entries.
    const int64_t mx = int64_t{x} + record.motionX, my = int64_t{y} + record.motionY;
    if (withReference_ && mx >= 0 && my >= 0 && mx + 8 <= width_ && my + 8 <= height_)
        addReferenceCandidates(src, reference_ + my * stride + mx, list);
    // Raw is added whenever the list was not ended early.
    addRaw(list, block, measure, e_);
}

void BlockCandidates::addReferenceCandidates(const uint8_t *src, const uint8_t *pred,
                                             CandidateList &list) {
    const ptrdiff_t stride = width_;
    int8_t diff[64];
    bool anyDifference = false;
    for (int i = 0; i < 64; ++i) {
        // Index i maps to row i / 8 and column i % 8; i = 10 reads at stride + 2.
        const ptrdiff_t at = (i / 8) * stride + i % 8;
        diff[i] = static_cast<int8_t>(src[at] - pred[at]);
        anyDifference |= diff[i] != 0;
    }
    // Residue entries are made only when some pixel differs. Inter and motion entries are always
    // made; motion's error is the prediction's plain SAD.
    if (anyDifference) addResidue(src, pred, diff, list);
    addInter(src, pred, diff, list);
    list.add(kMotion, e_.s[4], blockSad(src, stride, pred, stride), 0);
}

// Each step of the residue coding, as a decoder meets it, is a candidate
// costing the bits of the coding up to that step and the 7-bit step count.
void BlockCandidates::addResidue(const uint8_t *src, const uint8_t *pred, const int8_t diff[64],
                                 CandidateList &list) {
    const ptrdiff_t stride = width_;
    int32_t pixelError[64];
    int32_t error = 0;
    // The starting error is the prediction's SAD, and pixelError keeps each pixel's share of it so
    // that each step can update the total in constant time.
    for (int i = 0; i < 64; ++i) {
        const ptrdiff_t at = (i / 8) * stride + i % 8;
        pixelError[i] = std::abs(src[at] - pred[at]);
        error += pixelError[i];
    }
    int step = 0;
    codec::residueSteps(diff, [&](uint32_t bits, int position, int value) {
        const ptrdiff_t at = (position / 8) * stride + position % 8;
        // A step sets one pixel to the prediction plus the coded value, with uint8_t wrap.
        const uint8_t recon = static_cast<uint8_t>(pred[at] + value);
        const int32_t now = std::abs(src[at] - recon);
        // Only the changed pixel's share is replaced; going from 5 to 1 lowers the error by 4.
        error += now - pixelError[position];
        pixelError[position] = now;
        list.add(kResidue, e_.s[4] + 256 * static_cast<int64_t>(bits) + 1792, error,
                 static_cast<uint32_t>(step));
        // The callback returns false once the block is exact or once step 127 has been added.
        return error != 0 && ++step <= kLastResidueStep;
    });
}

// The transform of the difference, once, then quantisers 0, 1, ... up to
// the first whose AC coefficients all vanish, which still makes a candidate.
// When its DC vanishes as well, the inverse transform adds nothing to the
// prediction.
void BlockCandidates::addInter(const uint8_t *src, const uint8_t *pred, const int8_t diff[64],
                               CandidateList &list) {
    const ptrdiff_t stride = width_;
    int32_t coefs[64];
    codec::forwardDCT(diff, 8, coefs);
    for (unsigned q = 0; q < unsigned{codec::kQuantLevels}; ++q) {
        int16_t quantised[64];
        uint32_t bits;
        const bool ac = codec::quantiseInter(coefs, q, quantised, bits);
        // Every quantiser pays for the same fixed terms plus the coefficient bits of that
        // quantiser.
        const int64_t rate = e_.s[6] + 256 * int64_t{bits} + e_.s[4] + 1024;
        // With all coefficients zero, the reconstruction equals the prediction, so the inverse
        // transform is skipped.
        if (!ac && quantised[0] == 0) {
            list.add(kInter, rate, blockSad(pred, stride, src, stride), q);
            break;
        }
        uint8_t recon[64];
        // The reconstruction goes into a separate buffer with stride 8, which is why the SAD below
        // uses stride 8 on that side.
        codec::inverseDCTInter(recon, 8, pred, stride, quantised, q);
        list.add(kInter, rate, blockSad(recon, 8, src, stride), q);
        // The first quantiser whose AC coefficients all vanish still adds its entry; after it the
        // loop stops.
        if (!ac) break;
    }
}

void buildCandidateRow8(BlockRecord *records, const uint8_t *source, const uint8_t *reference,
                        uint32_t width, uint32_t height, bool key, const TaviPlaneStats &stats,
                        uint32_t blockRow, uint32_t &bandwidthErrors) {
    BlockCandidates candidates(source, reference, width, height, key, stats);
    CandidateList list;
    // Records of the row start at blockRow * columns; with 40 columns, row 2 and bx 5 give index
    // 85.
    const uint32_t columns = width / 8;
    const int32_t blockType = static_cast<int32_t>(stats.estimate[0]);
    for (uint32_t bx = 0; bx < columns; ++bx) {
        BlockRecord &r = records[blockRow * columns + bx];
        // Key-frame vectors are zeroed so that the stored records hold no stale motion.
        if (key) r.motionX = r.motionY = 0;
        candidates.collect(r, bx, blockRow, list);
        // pruneHull may add to bandwidthErrors; thin then keeps at most kMaxCandidates (32)
        // entries.
        int n = pruneHull(list.data(), list.size(), bandwidthErrors);
        n = thin(list.data(), n, kMaxCandidates);
        storeCandidates(r, list.data(), n, blockType);
    }
}

void buildCandidates8(BlockRecord *records, const uint8_t *source, const uint8_t *reference,
                      uint32_t width, uint32_t height, bool key, const TaviPlaneStats &stats) {
    for (uint32_t by = 0; by < height / 8; ++by) {
        // The counter is reset for each row, so each message covers a single row.
        uint32_t bandwidthErrors = 0;
        buildCandidateRow8(records, source, reference, width, height, key, stats, by,
                           bandwidthErrors);
        showBandwidthErrors(bandwidthErrors);
    }
}

}  // namespace tavi::video
