/*
 * Codes one plane block by block, in raster order of 8x8 blocks. Each BlockRecord's choice becomes
 * values in the bundles, bit strings in the side strings and pixels in recon, and BlockUse notes
 * what was taken. A scaled record spans a 16x16 area: its top-left block codes a half-size copy
 * with the type of the record to its right, its right-hand blocks become covered, and its bottom
 * row only repeats the type. A record that cannot be coded is reported and coded raw. Pool or
 * side-string failures set failed_, which run reports at the end.
 */
#include "video/plane_gather.h"

#include <cstdlib>
#include <cstring>

#include "codec/bit_reader.h"
#include "codec/bit_writer.h"
#include "codec/coefficient_coding.h"
#include "codec/dct.h"
#include "codec/quantise.h"
#include "codec/residue_coding.h"
#include "codec/scans.h"
#include "platform/messages.h"
#include "video/block_coder.h"
#include "video/pattern_block.h"
#include "video/run_block.h"
#include "video/scaled_block.h"

namespace tavi::video {
namespace {

// A block's side string while it is built. The longest, a coefficient
// coding, stays below 2300 bits.
struct SideString {
    // 1024 bytes give 8192 bits, well above the longest side string a block builds.
    uint8_t words[1024];
    // Declared after words, so the array exists when the writer is built over it.
    codec::BitWriter bits{words, sizeof words};
};

// The types a scaled area's shrunk block may take; codeBlock also routes exactly these through
// codeSubType.
bool isSubType(int type) {
    return type == kRun || type == kIntra || type == kFill || type == kPattern || type == kRaw;
}

// Types that read the reference picture; codeBlock refuses them on key frames and when there is no
// reference.
bool needsReference(int type) {
    return type == kSkip || type == kMotion || type == kResidue || type == kInter;
}

// Both blocks are 8 rows of 8 bytes, each with its own stride, so it serves the plane and the
// 8-stride scratch blocks alike.
void copyBlock(const uint8_t *src, ptrdiff_t ss, uint8_t *dst, ptrdiff_t ds) {
    for (int y = 0; y < 8; ++y, src += ss, dst += ds) std::memcpy(dst, src, 8);
}

class PlaneGatherer {
public:
    PlaneGatherer(PlaneBundles &bundles, ScratchPool &pool, const PlaneImages &images)
        : b_(bundles), pool_(pool), img_(images), stride_(images.width) {}

    bool run(const BlockRecord *records, BlockUse *uses);

private:
    Bundle &bundle(BundleId id) { return b_.bundle[id]; }
    bool usableReference(const BlockRecord &r, uint32_t x, uint32_t y) const;
    // Valid only after usableReference has accepted the record; y is widened to signed first so a
    // negative motionY moves up rows.
    const uint8_t *displaced(const BlockRecord &r, uint32_t x, uint32_t y) const {
        return img_.reference + (static_cast<ptrdiff_t>(y) + r.motionY) * stride_ + x + r.motionX;
    }
    void putOffsets(const BlockRecord &r) {
        bundle(kXOffsets).putOffset(r.motionX);
        bundle(kYOffsets).putOffset(r.motionY);
    }
    // Sends the bits gathered in side to the side string list; any overflow or append failure sets
    // failed_.
    void append(SideStringId list, SideString &side);
    // The quantised DC to its bundle; the coefficient coding and the
    // quantiser level to the side string.
    void sendTransformed(BundleId dc, SideStringId list, const int16_t quantised[64], unsigned q);
    // source - prediction per pixel, modulo 256, as signed bytes.
    void difference(const uint8_t *src, const uint8_t *pred, int8_t diff[64]) const {
        for (int i = 0; i < 64; ++i)
            diff[i] = static_cast<int8_t>(src[(i / 8) * stride_ + i % 8] -
                                          pred[(i / 8) * stride_ + i % 8]);
    }

    // Codes the 8x8 block at (x, y) as its record says; false when the
    // record cannot be coded as it stands.
    bool codeBlock(const BlockRecord &r, uint32_t x, uint32_t y, BlockUse &use);

    // The codings an 8x8 block and a scaled block's shrunk block share; src
    // and dst are 8x8 blocks with their strides.
    bool codeSubType(int type, const uint8_t *src, ptrdiff_t ss, uint8_t *dst, ptrdiff_t ds,
                     uint32_t param, BlockUse &use);
    void codeRun(const uint8_t *src, ptrdiff_t ss, uint8_t *dst, ptrdiff_t ds, uint32_t param,
                 BlockUse &use);
    void codeIntra(const uint8_t *src, ptrdiff_t ss, uint8_t *dst, ptrdiff_t ds, uint32_t param);
    void codeFill(uint8_t *dst, ptrdiff_t ds, uint32_t param);
    void codePatternBlock(const uint8_t *src, ptrdiff_t ss, uint8_t *dst, ptrdiff_t ds,
                          uint32_t param);
    void codeRaw(const uint8_t *src, ptrdiff_t ss, uint8_t *dst, ptrdiff_t ds);

    void codeResidue(const BlockRecord &r, const uint8_t *src, uint8_t *dst, uint32_t x,
                     uint32_t y);
    void codeInter(const BlockRecord &r, const uint8_t *src, uint8_t *dst, uint32_t x, uint32_t y);

    PlaneBundles &b_;
    ScratchPool &pool_;
    const PlaneImages &img_;
    ptrdiff_t stride_;
    // Sticky: set by any failed append, checked only when run returns.
    bool failed_ = false;
};

bool PlaneGatherer::run(const BlockRecord *records, BlockUse *uses) {
    // Whole blocks only: pixels past the last multiple of 8 in width or height fall outside the
    // block grid.
    const uint32_t columns = img_.width / 8, rows = img_.height / 8;
    // Columns where a scaled block began in the row above, and in this row.
    uint8_t *startedAbove = pool_.takeArray<uint8_t>(columns);
    uint8_t *startedHere = pool_.takeArray<uint8_t>(columns);
    // Returns before any bundle is touched when the pool cannot give the two row arrays.
    if (startedAbove == nullptr || startedHere == nullptr) return false;
    std::memset(startedAbove, 0, columns);

    for (uint32_t by = 0; by < rows; ++by) {
        // startedHere is cleared each row; after the swap at the row's end it becomes startedAbove
        // for the next row.
        std::memset(startedHere, 0, columns);
        for (uint32_t bx = 0; bx < columns;) {
            const BlockRecord &r = records[by * columns + bx];
            BlockUse &use = uses[by * columns + bx];
            // Every block starts as raw with no counts, so entries a branch does not fill hold
            // defaults.
            use = {kRaw, 0, 0, 0};
            const uint32_t x = bx * 8, y = by * 8;
            uint8_t *dst = img_.recon + y * stride_ + x;
            const uint8_t *src = img_.source + y * stride_ + x;

            // startedAbove[bx] is only set where bx + 1 < columns, so the write to the entry at bx
            // + 1 stays inside the row. The area's pixels were written by the enlargement in the
            // row above.
            if (r.type == kScaled && startedAbove[bx]) {
                // Bottom row of a scaled area: its pixels are already there.
                bundle(kBlockTypes).putType(kScaled);
                use = {kScaled, 0, 0, 0};
                uses[by * columns + bx + 1].type = BlockUse::kCovered;
                bx += 2;
                continue;
            }
            if (r.type == kScaled) {
                // -1 when there is no right neighbour, which isSubType rejects.
                const int sub = bx + 1 < columns ? records[by * columns + bx + 1].type : -1;
                // The area needs a block row below and a valid sub-type to its right. Otherwise
                // the scaled record falls through to codeBlock, which cannot code kScaled and
                // fails.
                if (by + 1 < rows && isSubType(sub)) {
                    uint8_t small[64], smallRecon[64];
                    shrinkArea(src, stride_, small);
                    bundle(kBlockTypes).putType(kScaled);
                    bundle(kSubBlockTypes).putType(static_cast<unsigned>(sub));
                    use.type = kScaled;
                    use.subType = static_cast<uint8_t>(sub);
                    // The sub-type comes from the right-hand record, but the parameter comes from
                    // this record.
                    codeSubType(sub, small, 8, smallRecon, 8, static_cast<uint32_t>(r.param), use);
                    enlargeBlock(smallRecon, dst, stride_);
                    uses[by * columns + bx + 1].type = BlockUse::kCovered;
                    startedHere[bx] = 1;
                    bx += 2;
                    continue;
                }
            }
            // codeBlock fails only before it has put anything, so the raw coding here is the
            // block's only entry in the bundles.
            if (!codeBlock(r, x, y, use)) {
                // Shown, and the block goes raw so that the plane stays decodable.
                const bool known = r.type >= kSkip && r.type <= kRaw;
                qel::platform::showMessage(known ? kInvalidBlockRecord : kUnknownBlockType,
                                           kTaviErrorCaption);
                use = {kRaw, 0, 0, 0};
                bundle(kBlockTypes).putType(kRaw);
                codeRaw(src, stride_, dst, stride_);
            }
            ++bx;
        }
        // Every bundle hears of the row's end after all its blocks, covered ones included.
        for (Bundle &bundle : b_.bundle) bundle.endRow();
        std::swap(startedAbove, startedHere);
    }
    return !failed_ && !b_.failed();
}

bool PlaneGatherer::usableReference(const BlockRecord &r, uint32_t x, uint32_t y) const {
    const int64_t mx = r.motionX, my = r.motionY;
    // Example: width 64, x 56, mx 1 gives 56 + 1 + 8 = 65 > 64, so it is refused; x 0 with mx -1
    // gives -1 and is refused. The sums are done in int64_t, so negatives are seen.
    return !img_.key && img_.reference != nullptr && mx >= -15 && mx <= 15 && my >= -15 &&
           my <= 15 && x + mx >= 0 && y + my >= 0 && x + mx + 8 <= img_.width &&
           y + my + 8 <= img_.height;
}

bool PlaneGatherer::codeBlock(const BlockRecord &r, uint32_t x, uint32_t y, BlockUse &use) {
    uint8_t *dst = img_.recon + y * stride_ + x;
    const uint8_t *src = img_.source + y * stride_ + x;
    const uint32_t param = static_cast<uint32_t>(r.param);
    if (needsReference(r.type)) {
        // A skip block uses the reference at its own place.
        const bool usable =
            r.type == kSkip ? !img_.key && img_.reference != nullptr : usableReference(r, x, y);
        if (!usable) return false;
    }
    switch (r.type) {
        case kSkip:
            // Copies the co-located reference block and puts no offsets.
            copyBlock(img_.reference + y * stride_ + x, stride_, dst, stride_);
            break;
        case kMotion:
            copyBlock(displaced(r, x, y), stride_, dst, stride_);
            putOffsets(r);
            break;
        case kResidue:
            codeResidue(r, src, dst, x, y);
            break;
        case kInter:
            codeInter(r, src, dst, x, y);
            break;
        default:
            if (!isSubType(r.type)) return false;
            // For sub-types the type goes out first and codeSubType's result is returned directly;
            // the other types put their type after their payload.
            bundle(kBlockTypes).putType(static_cast<unsigned>(r.type));
            use.type = static_cast<uint8_t>(r.type);
            return codeSubType(r.type, src, stride_, dst, stride_, param, use);
    }
    bundle(kBlockTypes).putType(static_cast<unsigned>(r.type));
    use.type = static_cast<uint8_t>(r.type);
    return true;
}

bool PlaneGatherer::codeSubType(int type, const uint8_t *src, ptrdiff_t ss, uint8_t *dst,
                                ptrdiff_t ds, uint32_t param, BlockUse &use) {
    switch (type) {
        case kRun:
            codeRun(src, ss, dst, ds, param, use);
            return true;
        case kIntra:
            codeIntra(src, ss, dst, ds, param);
            return true;
        case kFill:
            codeFill(dst, ds, param);
            return true;
        case kPattern:
            codePatternBlock(src, ss, dst, ds, param);
            return true;
        case kRaw:
            codeRaw(src, ss, dst, ds);
            return true;
        default:
            return false;
    }
}

void PlaneGatherer::append(SideStringId list, SideString &side) {
    // The count is taken before align, so padding bits are not appended.
    const uint32_t nbits = static_cast<uint32_t>(side.bits.bitCount());
    side.bits.align();
    if (side.bits.overflowed() || !b_.side[list].append(pool_, side.words, nbits)) failed_ = true;
}

void PlaneGatherer::sendTransformed(BundleId dc, SideStringId list, const int16_t quantised[64],
                                    unsigned q) {
    // The DC goes to its own bundle; the coefficient coding and then the 4-bit q go to the side
    // string.
    bundle(dc).putDC(quantised[0]);
    SideString side;
    codec::codeCoefficients(side.bits, quantised);
    side.bits.put(q, 4);
    append(list, side);
}

// The pixels in the order of the run scan, flattened within the tolerance
// and cut into runs: each run sends its length - 1 and a flag (1: repeat run,
// one colour; 0: literal run, a colour per pixel).
void PlaneGatherer::codeRun(const uint8_t *src, ptrdiff_t ss, uint8_t *dst, ptrdiff_t ds,
                            uint32_t param, BlockUse &use) {
    // param holds the scan index in bits 8-11 and the tolerance in bits 0-7. Example: 0x305 gives
    // scan 3, tolerance 5.
    const unsigned scan = param >> 8 & 15, tolerance = param & 255;
    const uint8_t *order = codec::kRunScans[scan];
    uint8_t v[64], flat[64];
    // order[k] is a raster index 0..63: row order[k] / 8, column order[k] % 8.
    for (int k = 0; k < 64; ++k) v[k] = src[(order[k] / 8) * ss + order[k] % 8];
    flattenRuns(v, tolerance, flat);
    const RunCut cut = cutRuns(flat);

    SideString side;
    side.bits.put(scan, 4);
    int p = 0;
    for (int i = 0; i < cut.count; ++i) {
        // Runs are 1..16 long, so length - 1 fits 0..15.
        bundle(kRuns).putRun(cut.length[i] - 1u);
        side.bits.put(cut.repeat[i] ? 1 : 0, 1);
        const int colours = cut.repeat[i] ? 1 : cut.length[i];
        for (int c = 0; c < colours; ++c) bundle(kColors).putColor(flat[p + c]);
        p += cut.length[i];
    }
    // Set when the runs end at position 63; that last pixel has no run of its own, only its
    // colour.
    if (cut.extraColour) bundle(kColors).putColor(flat[63]);
    append(kRunFlags, side);

    // The flattened values go back in scan order, giving recon the pixels a decoder rebuilds.
    for (int k = 0; k < 64; ++k) dst[(order[k] / 8) * ds + order[k] % 8] = flat[k];
    use.colours = static_cast<uint8_t>(cut.colours);
    use.runs = static_cast<uint8_t>(cut.count);
}

// Transform, quantise with Q_I, send, and transform back.
void PlaneGatherer::codeIntra(const uint8_t *src, ptrdiff_t ss, uint8_t *dst, ptrdiff_t ds,
                              uint32_t param) {
    const unsigned q = param & 15;
    int32_t coefs[64];
    int16_t quantised[64];
    codec::forwardDCT(src, ss, coefs);
    // The inverse uses the quantised values, so recon carries the quantisation loss a decoder
    // sees.
    codec::quantiseIntra(coefs, q, quantised);
    sendTransformed(kDCIntra, kIntraCoefs, quantised, q);
    codec::inverseDCTIntra(dst, ds, quantised, q);
}

void PlaneGatherer::codeFill(uint8_t *dst, ptrdiff_t ds, uint32_t param) {
    // Only the low 8 bits of param are used; the block is one colour sent once.
    const uint8_t colour = static_cast<uint8_t>(param & 255);
    for (int y = 0; y < 8; ++y, dst += ds) std::memset(dst, colour, 8);
    bundle(kColors).putColor(colour);
}

void PlaneGatherer::codePatternBlock(const uint8_t *src, ptrdiff_t ss, uint8_t *dst, ptrdiff_t ds,
                                     uint32_t param) {
    // codePattern writes dst itself; its two colours and its rows then go to their bundles.
    const PatternCoding coding = codePattern(src, ss, param, dst, ds);
    bundle(kColors).putColor(coding.colours[0]);
    bundle(kColors).putColor(coding.colours[1]);
    for (uint8_t row : coding.rows) bundle(kPatterns).putPattern(row);
}

void PlaneGatherer::codeRaw(const uint8_t *src, ptrdiff_t ss, uint8_t *dst, ptrdiff_t ds) {
    copyBlock(src, ss, dst, ds);
    // 64 colours in raster order.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) bundle(kColors).putColor(src[y * ss + x]);
}

// The difference to the displaced reference, coded and cut after
// (param & 127) + 1 steps; the side string keeps the 7-bit step field and
// only the bits a decoder reads.
void PlaneGatherer::codeResidue(const BlockRecord &r, const uint8_t *src, uint8_t *dst, uint32_t x,
                                uint32_t y) {
    const uint8_t *pred = displaced(r, x, y);
    int8_t diff[64];
    difference(src, pred, diff);

    SideString coding;
    // A return of 0 means nothing was written, so the zero-difference form is written by hand.
    if (codec::codeResidue(coding.bits, diff) == 0) {
        // A difference of zeros: level 1 and the four group flags 0, which a
        // decoder reads as nothing significant.
        coding.bits.put(0, 3);
        coding.bits.put(0, 4);
    }
    coding.bits.align();
    // The coding is read back as a decoder would, cut after steps + 1 steps, so the residue
    // matches what a decoder gets.
    codec::BitReader reader(coding.words, coding.bits.bytes());
    // The 7-bit field holds 0..127. Example: param 0x85 gives steps 5 and decoding 6 steps.
    const unsigned steps = static_cast<unsigned>(r.param & 127);
    int16_t residue[64];
    codec::decodeResidue(reader, steps + 1, residue);

    SideString side;
    side.bits.put(steps, 7);
    // Only the reader.position() bits the decoder consumed are kept.
    side.bits.putBits(coding.words, reader.position());
    append(kResidues, side);
    // An overflowed coding would have truncated bits; that is treated as a failure.
    if (coding.bits.overflowed()) failed_ = true;

    for (int i = 0; i < 64; ++i)
        dst[(i / 8) * stride_ + i % 8] =
            static_cast<uint8_t>(pred[(i / 8) * stride_ + i % 8] + residue[i]);
    putOffsets(r);
}

// The difference to the displaced reference through the transform with
// Q_P (DC clamped), added back to the prediction.
void PlaneGatherer::codeInter(const BlockRecord &r, const uint8_t *src, uint8_t *dst, uint32_t x,
                              uint32_t y) {
    const unsigned q = static_cast<unsigned>(r.param) & 15;
    const uint8_t *pred = displaced(r, x, y);
    int8_t diff[64];
    difference(src, pred, diff);
    int32_t coefs[64];
    int16_t quantised[64];
    // The signed difference block has stride 8.
    codec::forwardDCT(diff, 8, coefs);
    codec::quantiseInter(coefs, q, quantised);
    sendTransformed(kDCInter, kInterCoefs, quantised, q);
    // Reconstructs from the quantised values onto the prediction, matching a decoder.
    codec::inverseDCTInter(dst, stride_, pred, stride_, quantised, q);
    putOffsets(r);
}

}  // namespace

bool gatherPlane(PlaneBundles &bundles, ScratchPool &pool, const PlaneImages &images,
                 const BlockRecord *records, BlockUse *uses) {
    // A gatherer is built for each call, so failed_ and the references are specific to one plane.
    return PlaneGatherer(bundles, pool, images).run(records, uses);
}

}  // namespace tavi::video
