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
    const uint32_t index = session.reconIndex & 1;
    const uint8_t *const reference[kPlaneCount] = {session.yRecon[index], session.crRecon[index],
                                                   session.cbRecon[index],
                                                   session.alphaRecon[index]};
    uint8_t *planes[kPlaneCount];
    slotPlanes(session, slot, planes);
    video::WorkerPool *workers = video::sessionWorkers(session);
    for (int p = 0; p < kPlaneCount; p++) {
        if (!carried.present[p]) continue;
        // Every byte on its own: the plane goes to the threads in bands.
        video::Bands(workers, carried.bytes[p], 64, 1 << 16)
            .run([&](uint32_t, uint64_t begin, uint64_t end) {
                pullPlane(planes[p] + begin, reference[p] + begin, end - begin, kTolerance[p]);
            });
    }
}

}  // namespace tavi::driver
