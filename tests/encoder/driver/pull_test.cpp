// Pulling frames toward the decoder's last picture, through the library:
// every frame but the file's first, key frames included, takes the
// reconstruction's value where it is within 2 (Y), 1 (Cr, Cb) or 3 (alpha).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "driver/pull_kernels.h"
#include "driver/pull_toward_reconstruction.h"
#include "driver_fixture.h"
#include "support/scratch_dir.h"
#include "video/session_workers.h"

namespace tavi::driver_test {
namespace {

constexpr uint32_t kNoLimit = 0xFFFFFFFF;  // every block is coded exactly

// The queue slot's four planes.
std::vector<uint8_t> *slotPlanes(TaviMakeSession &s, uint32_t slot, std::vector<uint8_t> (&out)[4],
                                 const Reconstruction &sizes) {
    uint8_t *const planes[4] = {s.yQueue[slot], s.crQueue[slot], s.cbQueue[slot],
                                s.alphaQueue[slot]};
    for (int p = 0; p < 4; p++)
        out[p].assign(planes[p], planes[p] + size_t{sizes.widths[p]} * sizes.heights[p]);
    return out;
}

TEST(PullTowardReconstruction, EveryFrameButTheFilesFirstKeyFramesToo) {
    qel::test::ScratchDir dir;
    SessionArgs a;
    a.width = 40;
    a.height = 24;
    a.totalFrames = 3;
    a.flags = 1000;  // all four planes
    DriverSession s(dir.path("pull.tav"), a);
    TaviMakeSession &session = *s;
    uint8_t **recons[4] = {session.yRecon, session.crRecon, session.cbRecon, session.alphaRecon};
    const Reconstruction sizes{0, false, {}, {40, 24, 24, 40}, {24, 16, 16, 24}};

    // The first frame: a reconstruction within reach of every byte would
    // pull it, were it not the file's first.
    s.put(kNoLimit, kNoLimit);
    std::vector<uint8_t> source0[4];
    slotPlanes(session, 0, source0, sizes);
    for (int p = 0; p < 4; p++)
        for (size_t i = 0; i < source0[p].size(); i++)
            recons[p][session.reconIndex][i] =
                static_cast<uint8_t>(std::min(source0[p][i] + 1, 255));
    s.put(kNoLimit, kNoLimit);
    ASSERT_EQ(s.reconstructions.size(), 1u);
    for (int p = 0; p < 4; p++) EXPECT_EQ(s.reconstructions[0].planes[p], source0[p]) << p;

    // The second frame, a key frame, differs from that reconstruction by
    // -4 ... 4 in turn.
    ASSERT_EQ(session.queuedCount, 1u);
    uint8_t *const queued[4] = {session.yQueue[0], session.crQueue[0], session.cbQueue[0],
                                session.alphaQueue[0]};
    const int tolerance[4] = {2, 1, 1, 3};
    std::vector<uint8_t> expected[4];
    for (int p = 0; p < 4; p++) {
        const std::vector<uint8_t> &before = s.reconstructions[0].planes[p];
        expected[p] = before;
        for (size_t i = 0; i < before.size(); i++) {
            int d = static_cast<int>(i % 9) - 4;
            if (before[i] + d < 0 || before[i] + d > 255) d = 0;
            queued[p][i] = static_cast<uint8_t>(before[i] + d);
            if (std::abs(d) > tolerance[p]) expected[p][i] = queued[p][i];
        }
    }
    session.queueKey[0] = 1;
    s.put(kNoLimit, kNoLimit);
    ASSERT_EQ(s.reconstructions.size(), 3u);
    ASSERT_TRUE(s.reconstructions[1].key);
    for (int p = 0; p < 4; p++) EXPECT_EQ(s.reconstructions[1].planes[p], expected[p]) << p;
}

// The pull on the session's threads, each plane in bands: with 1, 2 and 3
// threads every carried plane is what the plain pull makes of it.
TEST(PullTowardReconstruction, OnThreadsAsThePlainPull) {
    TaviMakeSession s;
    std::memset(&s, 0, sizeof s);
    s.yWidth = 1000, s.yHeight = 515, s.cWidth = 504, s.cHeight = 264;
    s.videoFlags = TAVI_FLAG_ALPHA;
    s.reconIndex = 1;
    const size_t sizes[4] = {515000, 504 * 264, 504 * 264, 515000};
    const uint32_t tolerance[4] = {2, 1, 1, 3};
    std::mt19937 rng(9);
    std::vector<uint8_t> source[4], recon[4], expected[4], queued[4];
    for (int p = 0; p < 4; p++) {
        recon[p].resize(sizes[p]);
        source[p].resize(sizes[p]);
        for (size_t i = 0; i < sizes[p]; i++) {
            recon[p][i] = static_cast<uint8_t>(rng());
            source[p][i] =
                static_cast<uint8_t>(std::clamp<int>(recon[p][i] + int(rng() % 11) - 5, 0, 255));
        }
        expected[p] = source[p];
        driver::pullScalar(expected[p].data(), recon[p].data(), sizes[p], tolerance[p]);
    }
    s.yRecon[1] = recon[0].data(), s.crRecon[1] = recon[1].data();
    s.cbRecon[1] = recon[2].data(), s.alphaRecon[1] = recon[3].data();
    for (uint32_t threads : {1u, 2u, 3u}) {
        for (int p = 0; p < 4; p++) queued[p] = source[p];
        s.yQueue[2] = queued[0].data(), s.crQueue[2] = queued[1].data();
        s.cbQueue[2] = queued[2].data(), s.alphaQueue[2] = queued[3].data();
        s.threadCount = threads;
        driver::pullTowardReconstruction(s, 2);
        for (int p = 0; p < 4; p++)
            EXPECT_EQ(queued[p], expected[p]) << threads << " threads, plane " << p;
    }
    video::releaseSessionWorkers(s);
}

}  // namespace
}  // namespace tavi::driver_test
