// Limits of a plane that the block coder and the plane reader share.
#pragma once

#include <cstdint>

namespace tavi::codec {

// Largest width or height of a plane, in pixels (a multiple of 8).
inline constexpr uint32_t kMaxPlaneSide = 65536;

}  // namespace tavi::codec
