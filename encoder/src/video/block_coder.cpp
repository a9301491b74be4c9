/*
 * Codes one plane in two passes over scratch memory taken from a pool. gatherPlane fills the value
 * bundles, the side strings and a per-block record of what each block uses. writePlane then writes
 * the tree headers and walks the blocks in raster order, consuming from each bundle exactly the
 * values that block's type needs and copying its side strings. reportTotals passes the bundle
 * totals into the plane stats. All pool memory taken after the mark is released by a scope guard
 * on every return.
 */
#include "video/block_coder.h"

#include <new>

#include "codec/bit_writer.h"
#include "codec/plane_limits.h"
#include "video/bundle_report.h"
#include "video/plane_bundles.h"
#include "video/plane_gather.h"

namespace tavi::video {
namespace {

// Second pass: the tree headers, then per block row the chunks that are due
// and each block's side string; every block takes its values from the
// current chunks so that a chunk is written only once the previous one is
// used up.
bool writePlane(PlaneBundles &b, const BlockUse *uses, uint32_t columns, uint32_t rows,
                codec::BitWriter &out) {
    for (Bundle &bundle : b.bundle) bundle.writeTree(out);
    // The side lists are rewound so that copyNext starts again from the first string stored during
    // the gather pass.
    for (SideStringList &list : b.side) list.rewind();

    bool ok = true;
    // consume runs before ok is tested, so the walk keeps consuming even after a failure. A
    // failure clears ok, and writePlane returns false at the end.
    const auto take = [&](BundleId id, uint32_t n) { ok = b.bundle[id].consume(n) && ok; };
    const auto copy = [&](SideStringId id) { ok = b.side[id].copyNext(out) && ok; };
    for (uint32_t by = 0; by < rows; ++by) {
        // Bundles are offered a chunk write at the start of every block row, before the blocks of
        // that row take values.
        for (Bundle &bundle : b.bundle) bundle.writeChunkIfNeeded(out);
        for (uint32_t bx = 0; bx < columns; ++bx) {
            const BlockUse &use = uses[by * columns + bx];
            // Covered blocks write nothing, not even a block type.
            if (use.type == BlockUse::kCovered) continue;
            take(kBlockTypes, 1);
            int type = use.type;
            if (type == kScaled) {
                // A scaled block with sub type 0 takes only its block type; otherwise its sub type
                // is taken, and that sub type decides the values that follow.
                if (use.subType == 0) continue;
                take(kSubBlockTypes, 1);
                type = use.subType;
            }
            // The value counts per type must match the order in which the gather pass filled the
            // bundles. For example, pattern takes 2 colours and 8 pattern values, raw takes 64
            // colours, and skip takes nothing beyond its type.
            switch (type) {
                case kMotion:
                    take(kXOffsets, 1);
                    take(kYOffsets, 1);
                    break;
                case kRun:
                    take(kRuns, use.runs);
                    take(kColors, use.colours);
                    copy(kRunFlags);
                    break;
                case kResidue:
                    take(kXOffsets, 1);
                    take(kYOffsets, 1);
                    copy(kResidues);
                    break;
                case kIntra:
                    take(kDCIntra, 1);
                    copy(kIntraCoefs);
                    break;
                case kFill:
                    take(kColors, 1);
                    break;
                case kInter:
                    take(kXOffsets, 1);
                    take(kYOffsets, 1);
                    take(kDCInter, 1);
                    copy(kInterCoefs);
                    break;
                case kPattern:
                    take(kColors, 2);
                    take(kPatterns, 8);
                    break;
                case kRaw:
                    take(kColors, 64);
                    break;
                default:  // skip
                    break;
            }
        }
    }
    // Pads the bitstream's final partial unit so that writer.bytes() counts whole units.
    out.align();
    return ok;
}

void reportTotals(const PlaneBundles &b, TaviPlaneStats &stats) {
    const auto report = [&](StatsGroup group, BundleId id) {
        reportBundle(stats, group, b.bundle[id].bitsWritten(), b.bundle[id].valuesWritten());
    };
    report(StatsGroup::kBlockTypes, kBlockTypes);
    report(StatsGroup::kSubBlockTypes, kSubBlockTypes);
    report(StatsGroup::kColours, kColors);
    // Each pattern block adds 8 pattern values, so dividing by 8 gives the count of pattern
    // blocks.
    reportBundle(stats, StatsGroup::kPatterns, b.bundle[kPatterns].bitsWritten(),
                 b.bundle[kPatterns].valuesWritten() / 8);
    // Motion bits are summed over both offset bundles and counted per X offset, which residue and
    // inter blocks also take.
    reportBundle(stats, StatsGroup::kMotion,
                 b.bundle[kXOffsets].bitsWritten() + b.bundle[kYOffsets].bitsWritten(),
                 b.bundle[kXOffsets].valuesWritten());
    report(StatsGroup::kDCIntra, kDCIntra);
    report(StatsGroup::kDCInter, kDCInter);
    report(StatsGroup::kRuns, kRuns);
}

}  // namespace

uint32_t encodePlane(uint8_t *recon, uint8_t *out, uint32_t outCapacity, ScratchPool &pool,
                     const BlockRecord *records, const uint8_t *source, const uint8_t *reference,
                     uint32_t width, uint32_t height, bool key, TaviPlaneStats *stats) {
    // A width of 100 is rejected (100 % 8 = 4), and so is 0 or anything above kMaxPlaneSide.
    if (width == 0 || height == 0 || width % 8 != 0 || height % 8 != 0 ||
        width > codec::kMaxPlaneSide || height > codec::kMaxPlaneSide)
        return 0;
    const uint32_t columns = width / 8, rows = height / 8;
    const size_t mark = pool.mark();
    // The destructor releases the pool back to the mark on every return, including each early
    // return of 0.
    struct Release {
        ScratchPool &pool;
        size_t mark;
        ~Release() { pool.release(mark); }
    } release{pool, mark};

    auto *bundles = pool.takeArray<PlaneBundles>(1);
    // The block count is widened to size_t before multiplying.
    BlockUse *uses = pool.takeArray<BlockUse>(size_t{columns} * rows);
    if (bundles == nullptr || uses == nullptr) return 0;
    // takeArray gives raw storage, so the bundles are built in place before init.
    new (bundles) PlaneBundles();
    if (!bundles->init(pool, width, height)) return 0;

    const PlaneImages images{recon, source, reference, width, height, key};
    if (!gatherPlane(*bundles, pool, images, records, uses)) return 0;

    codec::BitWriter writer(out, outCapacity);
    // A consume or copy mismatch and an overflow of out's capacity both give 0.
    if (!writePlane(*bundles, uses, columns, rows, writer) || writer.overflowed()) return 0;
    // Stats are filled only for a plane that was fully written.
    if (stats != nullptr) reportTotals(*bundles, *stats);
    return static_cast<uint32_t>(writer.bytes());
}

}  // namespace tavi::video
