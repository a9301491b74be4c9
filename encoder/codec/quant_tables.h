// Quantisation and dequantisation tables of the 16 quantiser levels, for
// intra blocks (D_I, Q_I) and inter blocks (D_P, Q_P), raster order.
#pragma once

#include <cstdint>

namespace tavi::codec {

inline constexpr int kQuantLevels = 16;

using QuantTable = int32_t[kQuantLevels][64];

struct QuantTables {
    QuantTable intraDequant;  // D_I
    QuantTable intraQuant;    // Q_I
    QuantTable interDequant;  // D_P
    QuantTable interQuant;    // Q_P
};

// Built on first use (thread-safe) and never changed afterwards.
const QuantTables &quantTables();

}  // namespace tavi::codec
