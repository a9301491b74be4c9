// Cost estimates of a plane as the frame driver might have learned them.
#pragma once

#include "tavimake.h"

namespace candidates_test {

inline TaviPlaneStats typicalStats() {
    TaviPlaneStats s{};
    const uint32_t estimates[8] = {435, 330, 1500, 12000, 1900, 2100, 1500, 700};
    for (int k = 0; k < 8; ++k) s.estimate[k] = estimates[k];
    return s;
}

}  // namespace candidates_test
