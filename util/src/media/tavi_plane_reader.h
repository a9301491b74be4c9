// The video core of the Tavi decoder: reads the bitstream of one plane and
// rebuilds the plane's picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qel::media {

struct PlaneReadResult {
    bool ok = false;
    // Bytes of the plane bitstream, up to and including its final padding.
    uint32_t bytesConsumed = 0;
    // What is wrong and where, when not ok.
    std::string error;
};

// Decodes the plane bitstream data (size bytes) of a width x height plane
// (both multiples of 8, at most tavi::codec::kMaxPlaneSide) into picture (stride width). previous
// is the picture decoded for the previous frame (stride width); it may be null, and then, as in a
// key frame, no block may refer to it. Never reads or writes outside the given buffers; on failure
// picture holds whatever was decoded before the fault.
PlaneReadResult readPlane(const uint8_t *data, size_t size, uint32_t width, uint32_t height,
                          bool key, const uint8_t *previous, uint8_t *picture);

}  // namespace qel::media
