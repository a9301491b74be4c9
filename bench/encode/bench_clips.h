// Generated clips of the whole-encode benchmark, the same on every run:
//
//   camera: a camera that pans, drifts and zooms slowly over a large
//           fractal texture (stones, grain and soft shading), sampled with
//           sub-pixel positions, so every block moves by a fraction of a
//           pixel and holds fine detail;
//   screen: a desktop of flat areas: a window with lines of small glyphs that
//           scroll a line at a time, a second window dragged across the
//           screen, a blinking cursor and a title bar clock;
//   demo:   the demo program's clip (gradient, textured band, ball, square).
//
// Pictures are blue, green, red, alpha bytes, rows 4 x width bytes apart.
// With `alpha` set the alpha byte carries a moving soft disc over a ramp;
// else it is 255.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

enum class ClipKind { kCamera, kScreen, kDemo };

// "camera", "screen" or "demo"; false for any other name.
bool clipKindByName(const std::string &name, ClipKind &kind);

void drawBenchFrame(ClipKind kind, std::vector<uint8_t> &pixels, uint32_t width, uint32_t height,
                    uint32_t frame, bool alpha);

}  // namespace bench
