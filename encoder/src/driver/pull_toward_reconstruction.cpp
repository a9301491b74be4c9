/*
 * Pulls a queued frame's carried planes toward the current reconstruction. Their sizes are laid
 * end to end as one range, which the session's workers take in bands. forEachPiece maps each band
 * back to pieces of individual planes. Each byte depends only on itself and the reconstruction
 * byte at its place, so any split gives the same bytes.
 */
#include "driver/pull_toward_reconstruction.h"

#include "driver/carried_planes.h"
#include "driver/pull_kernels.h"
#include "video/session_workers.h"
#include "video/work_bands.h"

namespace tavi::driver {

void pullPlane(uint8_t *plane, const uint8_t *reconstruction, size_t size, uint32_t tolerance) {
    pullKernel()(plane, reconstruction, size, tolerance);
}

void pullTowardReconstruction(TaviMakeSession &session, uint32_t slot) {
    constexpr uint32_t kTolerance[kPlaneCount] = {2, 1, 1, 3};
    const CarriedPlanes carried = carriedPlanes(session);
    // Bit 0 of reconIndex picks one of the two reconstruction buffers.
    const uint32_t index = session.reconIndex & 1;
    const uint8_t *const reference[kPlaneCount] = {session.yRecon[index], session.crRecon[index],
                                                   session.cbRecon[index],
                                                   session.alphaRecon[index]};
    uint8_t *planes[kPlaneCount];
    slotPlanes(session, slot, planes);
    // Every byte on its own: the carried planes, one after the other, go to
    // the threads in bands.
    uint64_t sizes[kPlaneCount], total = 0;
    for (int p = 0; p < kPlaneCount; p++)
        total += sizes[p] = carried.present[p] ? carried.bytes[p] : 0;
    video::Bands(video::sessionWorkers(session), total, 64, 1 << 16)
        .run([&](uint32_t, uint64_t begin, uint64_t end) {
            video::forEachPiece(
                begin, end, sizes, kPlaneCount, [&](int p, uint64_t from, uint64_t to) {
                    // from and to are offsets within plane p, so plane and reference are offset
                    // alike.
                    pullPlane(planes[p] + from, reference[p] + from, to - from, kTolerance[p]);
                });
        });
}

}  // namespace tavi::driver
