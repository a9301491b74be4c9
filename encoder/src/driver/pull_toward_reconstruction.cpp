#include "driver/pull_toward_reconstruction.h"

#include <cstdlib>

#include "driver/carried_planes.h"

namespace tavi::driver {

void pullPlane(uint8_t *plane, const uint8_t *reconstruction, size_t size, uint32_t tolerance) {
    for (size_t i = 0; i < size; i++) {
        if (static_cast<uint32_t>(std::abs(plane[i] - reconstruction[i])) <= tolerance)
            plane[i] = reconstruction[i];
    }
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
    for (int p = 0; p < kPlaneCount; p++)
        if (carried.present[p]) pullPlane(planes[p], reference[p], carried.bytes[p], kTolerance[p]);
}

}  // namespace tavi::driver
