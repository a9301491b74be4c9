// Files the encoder writes decode, frame by frame and plane by plane, to
// exactly what the encoder reconstructed; the pictures come back in the
// size and colours the host gave.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "clip_writer.h"
#include "decoded_file.h"
#include "support/scratch_dir.h"

namespace decoder_test {
namespace {

struct Case {
    const char *what;
    ClipSpec plan;
};

ClipSpec shape(uint32_t width, uint32_t height, uint32_t flags) {
    ClipSpec plan;
    plan.width = width;
    plan.height = height;
    plan.flags = flags;
    plan.frames = 5;
    plan.keyFrames = {3};
    return plan;
}

ClipSpec withRate(ClipSpec plan, uint32_t rate, uint32_t peak) {
    plan.rate = rate;
    plan.peak = peak;
    return plan;
}

ClipSpec closedEarly(ClipSpec plan) {
    plan.frames = 9;
    plan.framesGiven = 4;
    return plan;
}

ClipSpec withTrack(ClipSpec plan) {
    plan.tracks.push_back(TrackSpec{});
    return plan;
}

// A long file: 300 frames with a key frame every 50, the host's flush
// every 25 frames besides the encoder's own, and a track.
ClipSpec longClip() {
    ClipSpec plan = withTrack(shape(16, 16, 0));
    plan.frames = 300;
    plan.keyFrames.clear();
    plan.keyInterval = 50;
    plan.flushEvery = 25;
    plan.rate = 300;
    return plan;
}

// TaviMake's flags: scaling mode + 100 grayscale + 1000 alpha.
const Case kCases[] = {
    {"colour with a track", withTrack(shape(48, 32, 0))},
    {"height halved (mode 1)", shape(50, 34, 1)},
    {"height halved (mode 2)", shape(50, 35, 2)},
    {"width halved (mode 3)", shape(51, 34, 3)},
    {"both halved (mode 4)", shape(51, 35, 4)},
    {"both halved (mode 5)", shape(66, 42, 5)},
    {"grayscale", shape(40, 24, 100)},
    {"alpha", shape(40, 24, 1000)},
    {"grayscale and alpha", shape(40, 24, 1100)},
    {"odd size", shape(37, 21, 0)},
    {"one pixel", shape(1, 1, 0)},
    {"not a multiple of 16", shape(24, 40, 1000)},
    {"tiny budget", withRate(shape(48, 32, 0), 0, 1)},
    {"huge budget", withRate(shape(48, 32, 1000), 1 << 24, 0xFFFFFFFF)},
    {"long, flushed", longClip()},
    {"closed before the declared frames", closedEarly(withTrack(shape(40, 24, 0)))},
};

TEST(DecoderRoundTrip, EveryFrameDecodesToTheEncodersReconstruction) {
    qel::test::ScratchDir dir;
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.what);
        const Clip clip = writeClip(c.plan, dir.path("clip.tav"));
        const uint32_t frames = c.plan.framesGiven != 0 ? c.plan.framesGiven : c.plan.frames;
        ASSERT_EQ(clip.frames.size(), frames);
        const DecodedFile file = decodeFile(clip.path);
        ASSERT_EQ(file.error, "");
        ASSERT_EQ(file.frames.size(), frames);
        EXPECT_EQ(file.info.framesPresent, frames);
        EXPECT_EQ(file.info.framesDeclared, c.plan.frames);
        uint32_t keys = 0;
        for (size_t f = 0; f < clip.frames.size(); ++f) {
            const Reconstruction &want = clip.frames[f];
            const DecodedFrame &got = file.frames[f];
            EXPECT_EQ(got.facts.frame, f);
            EXPECT_EQ(got.facts.key, want.key ? 1u : 0u) << "frame " << f;
            keys += want.key;
            for (int p = 0; p < 4; ++p) {
                EXPECT_EQ(got.planes[p].empty(), want.planes[p].empty()) << f << "/" << p;
                ASSERT_TRUE(got.planes[p] == want.planes[p]) << "frame " << f << ", plane " << p;
            }
        }
        EXPECT_GT(keys, 0u);
    }
}

// The host's picture as the encoder keeps it: halved where the scaling
// mode halves it (pixel bytes averaged, sums truncated), then doubled again.
std::vector<uint8_t> scaledBack(const std::vector<uint8_t> &source, uint32_t width, uint32_t dx,
                                uint32_t dy, uint32_t outWidth, uint32_t outHeight) {
    std::vector<uint8_t> out(size_t{4} * outWidth * outHeight);
    for (uint32_t y = 0; y < outHeight; ++y) {
        for (uint32_t x = 0; x < outWidth; ++x) {
            for (int b = 0; b < 4; ++b) {
                uint32_t sum = 0;
                for (uint32_t j = 0; j < dy; ++j)
                    for (uint32_t i = 0; i < dx; ++i)
                        sum += source[(size_t{y / dy * dy + j} * width + x / dx * dx + i) * 4 + b];
                out[(size_t{y} * outWidth + x) * 4 + b] = static_cast<uint8_t>(sum / (dx * dy));
            }
        }
    }
    return out;
}

// The header's scaling mode is undone by doubling: the decoded picture has
// the host's size (less the row or column an odd size loses). Where the
// encoder coded without loss the colours come back within the rounding of
// the colour conversion and the shared chroma of each 2x2 block of the
// stored picture (a scaled picture's chroma covers 2x4, 4x2 or 4x4 of the
// host's pixels); alpha comes back exactly, or 255 without an alpha plane.
// Swapped channels or a wrong doubling fall far below the bound.
TEST(DecoderRoundTrip, PicturesComeBackInTheHostsSizeAndColours) {
    qel::test::ScratchDir dir;
    struct Size {
        uint32_t flags, width, height, dx, dy;
    };
    const Size sizes[] = {{0, 37, 21, 1, 1},  {1, 50, 35, 1, 2},    {3, 51, 34, 2, 1},
                          {4, 51, 35, 2, 2},  {1000, 40, 24, 1, 1}, {1005, 40, 24, 2, 2},
                          {100, 30, 20, 1, 1}};
    for (const Size &s : sizes) {
        SCOPED_TRACE(s.flags);
        ClipSpec plan = withRate(shape(s.width, s.height, s.flags), 1 << 24, 0xFFFFFFFF);
        plan.frames = 2;
        const Clip clip = writeClip(plan, dir.path("clip.tav"));
        const DecodedFile file = decodeFile(clip.path, TAVIDEC_PIXELS);
        ASSERT_EQ(file.error, "");
        const uint32_t width = s.width / s.dx * s.dx, height = s.height / s.dy * s.dy;
        EXPECT_EQ(file.info.pictureWidth, width);
        EXPECT_EQ(file.info.pictureHeight, height);
        ASSERT_EQ(file.frames.size(), 2u);
        const std::vector<uint8_t> want =
            scaledBack(clipPicture(s.width, s.height, 1), s.width, s.dx, s.dy, width, height);
        const std::vector<uint8_t> &got = file.frames[1].pixels;
        ASSERT_EQ(got.size(), want.size());
        const bool gray = (s.flags / 100) % 10 != 0, alpha = s.flags >= 1000;
        double noise = 0;
        bool alphaRight = true;
        for (size_t i = 0; i < got.size(); i += 4) {
            // Grayscale keeps only the luma of the picture.
            const double luma = (100.0 * want[i] + 516.0 * want[i + 1] + 263.0 * want[i + 2]) / 879;
            for (int b = 0; b < 3; ++b) {
                const double d = got[i + b] - (gray ? luma : want[i + b]);
                noise += d * d;
            }
            alphaRight &= got[i + 3] == (alpha ? want[i + 3] : 255);
        }
        const double psnr =
            10 * std::log10(255.0 * 255.0 * 3 * (got.size() / 4) / std::max(noise, 1.0));
        std::printf("flags %4u: %u x %u -> %u x %u, PSNR %.2f dB\n", s.flags, s.width, s.height,
                    width, height, psnr);
        EXPECT_GT(psnr, 24.0);
        EXPECT_TRUE(alphaRight);
    }
}

}  // namespace
}  // namespace decoder_test
