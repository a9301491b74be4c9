#include "driver/change_count.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tavi::driver {

void countChangesScalar(const uint8_t *plane, const uint8_t *reference, size_t size,
                        ChangeTables &tables) {
    // Runs of eight unchanged bytes (still parts of a picture) count nothing
    // and are passed over whole.
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t now, before;
        std::memcpy(&now, plane + i, 8);
        std::memcpy(&before, reference + i, 8);
        if (now == before) continue;
        for (int k = 0; k < 8; ++k)  // the condition added, not branched on
            tables[k % 4][plane[i + k]] += std::abs(plane[i + k] - reference[i + k]) > 2;
    }
    for (; i < size; i++) tables[i % 4][plane[i]] += std::abs(plane[i] - reference[i]) > 2;
}

ChangeCountKernel changeCountKernel(codec::SimdLevel level) {
    return codec::kernelFor(level, countChangesScalar, TAVI_X86(countChangesSse2),
                            TAVI_X86(countChangesAvx2));
}

ChangeCountKernel changeCountKernel() {
    static const ChangeCountKernel active = changeCountKernel(codec::simdLevel());
    return active;
}

}  // namespace tavi::driver
