// The video coder's decisions on a 640x480 frame: motion search, candidate
// lists of 8x8 blocks and of 16x16 areas, and the two allocation runs. The
// whole-frame benchmark also measures how the cost model's estimates
// compare with the bits the block coder writes, frame after frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "session/session_params.h"
#include "support/video_planes.h"
#include "tavimake.h"
#include "video/allocation.h"
#include "video/block_candidates.h"
#include "video/block_coder.h"
#include "video/cost_model.h"
#include "video/high_plane_candidates.h"
#include "video/high_plane_merge.h"
#include "video/motion_search.h"

namespace {

using namespace tavi::video;

constexpr uint32_t kWidth = 640, kHeight = 480;

// Estimates near what a few frames of this scene teach the cost model.
TaviPlaneStats learnedStats() {
    TaviPlaneStats s{};
    const uint32_t estimates[8] = {435, 330, 1500, 12000, 1900, 2100, 1500, 700};
    for (int k = 0; k < 8; ++k) s.estimate[k] = estimates[k];
    return s;
}

struct TwoFrames {
    std::vector<uint8_t> previous = qel::test::movingScene(kWidth, kHeight, 0, 1);
    std::vector<uint8_t> current = qel::test::movingScene(kWidth, kHeight, 1, 1);
};

void setBlocks(benchmark::State &state, uint32_t blocks) {
    state.counters["blocks/s"] = benchmark::Counter(static_cast<double>(blocks),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MotionSearch(benchmark::State &state) {
    const TwoFrames f;
    std::vector<BlockRecord> records(kWidth / 8 * (kHeight / 8));
    for (auto _ : state) {
        motionSearch(records.data(), f.current.data(), f.previous.data(), kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    setBlocks(state, static_cast<uint32_t>(records.size()));
}
BENCHMARK(BM_MotionSearch)->Unit(benchmark::kMillisecond);

// Arg 1: key frame; 0: a frame after it (motion vectors searched before).
void BM_Candidates8(benchmark::State &state) {
    const bool key = state.range(0) != 0;
    const TwoFrames f;
    std::vector<BlockRecord> records(kWidth / 8 * (kHeight / 8));
    if (!key) motionSearch(records.data(), f.current.data(), f.previous.data(), kWidth, kHeight);
    const TaviPlaneStats stats = learnedStats();
    for (auto _ : state) {
        buildCandidates8(records.data(), f.current.data(), f.previous.data(), kWidth, kHeight, key,
                         stats);
        benchmark::ClobberMemory();
    }
    setBlocks(state, static_cast<uint32_t>(records.size()));
}
BENCHMARK(BM_Candidates8)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_Candidates16(benchmark::State &state) {
    const bool key = state.range(0) != 0;
    const TwoFrames f;
    std::vector<BlockRecord> records(kWidth / 16 * (kHeight / 16));
    const TaviPlaneStats stats = learnedStats();
    for (auto _ : state) {
        buildCandidates16(records.data(), f.current.data(), f.previous.data(), kWidth, kHeight, key,
                          stats);
        benchmark::ClobberMemory();
    }
    setBlocks(state, static_cast<uint32_t>(records.size()));
}
BENCHMARK(BM_Candidates16)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A colour frame: candidate lists of all planes, then the allocation and
// the merge, timed alone over copies of the lists. Arg: budget in bytes.
struct FrameLists {
    FrameLayout layout = frameLayout(kWidth, kHeight, kWidth / 2, kHeight / 2, 0);
    std::vector<BlockRecord> low, high;
    FrameLists() : low(layout.lowTotal), high(layout.highTotal) {
        const TaviPlaneStats stats = learnedStats();
        for (int i = 0; i < layout.count; ++i) {
            const PlaneLayout &p = layout.planes[i];
            const auto previous = qel::test::movingScene(p.width, p.height, 0, i + 1);
            const auto current = qel::test::movingScene(p.width, p.height, 1, i + 1);
            motionSearch(low.data() + p.lowOffset, current.data(), previous.data(), p.width,
                         p.height);
            buildCandidates8(low.data() + p.lowOffset, current.data(), previous.data(), p.width,
                             p.height, false, stats);
            buildCandidates16(high.data() + p.highOffset, current.data(), previous.data(), p.width,
                              p.height, false, stats);
        }
    }
};

void BM_Allocation(benchmark::State &state) {
    const uint32_t budget = static_cast<uint32_t>(state.range(0));
    static const FrameLists lists;
    std::vector<BlockRecord> low, high;
    std::vector<StepEntry> queue(lists.layout.lowTotal);
    for (auto _ : state) {
        state.PauseTiming();
        low = lists.low;
        high = lists.high;
        state.ResumeTiming();
        allocate(low.data(), lists.layout.lowTotal, budget, queue.data());
        mergeHighPlanes(lists.layout, low.data(), high.data(), budget, queue.data());
        benchmark::ClobberMemory();
    }
    setBlocks(state, lists.layout.lowTotal);
}
BENCHMARK(BM_Allocation)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The rate the final coding of a frame was estimated at: each area's choice
// and the blocks outside every area.
int64_t estimatedRate(const FrameLayout &layout, const std::vector<BlockRecord> &low,
                      const std::vector<BlockRecord> &high) {
    int64_t sum = 0;
    for (const BlockRecord &r : high) sum += r.rate;
    for (int i = 0; i < layout.count; ++i) {
        const PlaneLayout &p = layout.planes[i];
        for (uint32_t b = 0; b < p.lowCount; ++b)
            if (b % p.columns() >= p.columns() / 2 * 2 || b / p.columns() >= p.rows() / 2 * 2)
                sum += low[p.lowOffset + b].rate;
    }
    return sum;
}

// Eight frames of the scene (a key frame, then frames that refer to the
// previous reconstruction) coded as the plane encoder codes them, with the
// cost model learning from each, starting from TaviMake's values. Counters:
// the bytes written and the estimate of the chosen codings, as ratios to
// the budget and to each other, and the largest ratio of one frame's bytes
// to its estimate. Arg: budget per frame in bytes.
void BM_FrameEstimateVersusBits(benchmark::State &state) {
    const uint32_t budget = static_cast<uint32_t>(state.range(0));
    const FrameLayout layout = frameLayout(kWidth, kHeight, kWidth / 2, kHeight / 2, 0);
    std::vector<BlockRecord> low(layout.lowTotal), high(layout.highTotal);
    std::vector<StepEntry> queue(layout.lowTotal);
    std::vector<uint8_t> scratch(4 << 20), out(2 * kWidth * kHeight + 4096);
    double written = 0, estimated = 0, worst = 0;
    for (auto _ : state) {
        TaviPlaneStats stats[4];
        tavi::initPlaneStats(stats);
        std::vector<uint8_t> recon[3][2];
        for (int i = 0; i < 3; ++i) {
            const size_t size = size_t{layout.planes[i].width} * layout.planes[i].height;
            recon[i][0].resize(size);
            recon[i][1].resize(size);
        }
        written = estimated = worst = 0;
        for (int t = 0; t < 8; ++t) {
            const bool key = t == 0;
            std::vector<uint8_t> sources[3];
            for (int i = 0; i < 3; ++i) {
                const PlaneLayout &p = layout.planes[i];
                sources[i] = qel::test::movingScene(p.width, p.height, t, i + 1);
                updateEstimates(stats[i]);
                updateColourCost(stats[i], sources[i].data(),
                                 key ? nullptr : recon[i][t % 2].data(), p.width, p.height);
            }
            for (int i = 0; i < 3; ++i) {
                const PlaneLayout &p = layout.planes[i];
                const uint8_t *reference = key ? nullptr : recon[i][t % 2].data();
                if (!key)
                    motionSearch(low.data() + p.lowOffset, sources[i].data(), reference, p.width,
                                 p.height);
                buildCandidates8(low.data() + p.lowOffset, sources[i].data(), reference, p.width,
                                 p.height, key, stats[i]);
                buildCandidates16(high.data() + p.highOffset, sources[i].data(), reference, p.width,
                                  p.height, key, stats[i]);
            }
            allocate(low.data(), layout.lowTotal, budget, queue.data());
            mergeHighPlanes(layout, low.data(), high.data(), budget, queue.data());
            uint32_t bytes = 0;
            for (int i = 0; i < 3; ++i) {
                const PlaneLayout &p = layout.planes[i];
                ScratchPool pool(scratch.data(), scratch.size());
                bytes += encodePlane(
                    recon[i][(t + 1) % 2].data(), out.data(), static_cast<uint32_t>(out.size()),
                    pool, low.data() + p.lowOffset, sources[i].data(),
                    key ? nullptr : recon[i][t % 2].data(), p.width, p.height, key, &stats[i]);
                foldColourCost(stats[i]);
            }
            const double estimate = static_cast<double>(estimatedRate(layout, low, high)) / 2048;
            written += bytes;
            estimated += estimate;
            worst = std::max(worst, bytes / estimate);
        }
    }
    state.counters["written/budget"] = written / (8.0 * budget);
    state.counters["estimate/budget"] = estimated / (8.0 * budget);
    state.counters["written/estimate"] = written / estimated;
    state.counters["worst frame"] = worst;
}
BENCHMARK(BM_FrameEstimateVersusBits)
    ->Arg(4000)
    ->Arg(15000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
