#include "video/plane_encoder.h"

#include <algorithm>

#include "qel_alloc.h"
#include "session/session_internal.h"
#include "video/allocation.h"
#include "video/block_coder.h"
#include "video/cost_model.h"
#include "video/frame_layout.h"
#include "video/high_plane_merge.h"
#include "video/plane_candidates.h"
#include "video/plane_error.h"
#include "video/session_workers.h"

namespace tavi::video {
namespace {

// The high-plane records share the scratch area's first part; its size rule
// gives each whole 16x16 area of a Y-and-alpha or Cr-and-Cb pair 768 bytes.
static_assert(2 * sizeof(BlockRecord) <= 768);

struct PlaneTexts {
    const char *compressing;
    const char *compressingHigh;  // null: no text of its own
    const char *encoding;
};

constexpr PlaneTexts kTexts[kPlaneCount] = {
    {"Compressing Y plane", "Compressing Y high-plane", "Encoding Y plane"},
    {"Compressing Cr plane", "Compressing Cr high-plane", "Encoding Cr plane"},
    {"Compressing Cb plane", nullptr, "Encoding Cb plane"},
    {"Compressing alpha plane", "Compressing alpha high-plane", "Encoding alpha plane"},
};

// One present plane of the frame with its pictures.
struct PlaneWork {
    PlaneLayout layout;
    const uint8_t *source;
    const uint8_t *reference;  // null in a key frame
    uint8_t *recon;            // receives this frame's reconstruction
    uint8_t *out;
    uint32_t outCapacity;
    TaviPlaneStats *stats;
    uint32_t size = 0;   // of the bitstream written
    uint64_t error = 0;  // of the reconstruction against the source
};

// The frame's working memory, one block: the low records at its head, the
// scratch area (high-plane records, then each plane's bundle store) and the
// allocation's step queue; when the planes are written at the same time,
// also a bundle store for each plane after the first.
struct FrameMemory {
    BlockRecord *low = nullptr;
    uint8_t *scratch = nullptr;
    uint64_t scratchBytes = 0;
    StepEntry *queue = nullptr;
    uint8_t *planeScratch[kPlaneCount] = {};
    uint64_t planeScratchBytes[kPlaneCount] = {};

    ~FrameMemory() { qel::alignedFree(low); }
};

bool allocateFrame(const TaviMakeSession &s, uint32_t budget, const FrameLayout &layout,
                   bool planesTogether, FrameMemory &m) {
    const uint64_t yPixels = uint64_t{s.yWidth} * s.yHeight;
    const uint64_t cPixels = uint64_t{s.cWidth} * s.cHeight;
    const uint64_t nY = yPixels / 64, nC = cPixels / 64;
    const uint64_t nY16 = uint64_t{s.yWidth / 16} * (s.yHeight / 16);
    const uint64_t nC16 = uint64_t{s.cWidth / 16} * (s.cHeight / 16);
    const uint64_t lowRoom = 2 * nY + 2 * nC;
    // A plane's bundle store stays well below 2 bytes per pixel whatever the
    // allocation chooses, so budgets beyond what a frame can take don't make
    // the block larger.
    const uint64_t budgetTerm = std::min(2 * uint64_t{budget}, 8 * yPixels);
    m.scratchBytes = std::max({uint64_t{131072}, 768 * (nY16 + nC16), 2 * yPixels, budgetTerm});
    reserveBuffer(m.scratch, m.scratchBytes);
    reserveBuffer(m.queue, lowRoom * sizeof(StepEntry));
    for (int i = 1; planesTogether && i < layout.count; ++i) {
        const PlaneLayout &p = layout.planes[i];
        m.planeScratchBytes[i] = 65536 + 2 * uint64_t{p.width} * p.height;
        reserveBuffer(m.planeScratch[i], m.planeScratchBytes[i]);
    }
    m.low = static_cast<BlockRecord *>(allocateReserved(lowRoom * sizeof(BlockRecord)));
    return m.low != nullptr;
}

int planeWork(TaviMakeSession &s, uint32_t slot, const FrameLayout &layout, PlaneWork *work) {
    const bool key = s.queueKey[slot] != 0;
    const uint32_t previous = s.reconIndex & 1, next = previous ^ 1;
    uint8_t *const sources[kPlaneCount] = {s.yQueue[slot], s.crQueue[slot], s.cbQueue[slot],
                                           s.alphaQueue[slot]};
    uint8_t *const *const recons[kPlaneCount] = {s.yRecon, s.crRecon, s.cbRecon, s.alphaRecon};
    uint8_t *const outs[kPlaneCount] = {s.yOut, s.crOut, s.cbOut, s.alphaOut};
    for (int i = 0; i < layout.count; ++i) {
        const PlaneLayout &p = layout.planes[i];
        const uint64_t capacity = planeOutputCapacity(uint64_t{p.width} * p.height);
        work[i] = {p,
                   sources[p.id],
                   key ? nullptr : recons[p.id][previous],
                   recons[p.id][next],
                   outs[p.id],
                   static_cast<uint32_t>(std::min<uint64_t>(capacity, UINT32_MAX)),
                   &s.planeStats[p.id]};
    }
    return layout.count;
}

// Writes each plane's bitstream and reconstruction (Y, Cr, Cb, alpha), each
// plane after the report `starting` makes for it. With threads the planes
// are written at the same time (their reports come first, in order), each
// but the first in a bundle store of its own; one whose own store proves
// too small is written again afterwards in the frame's scratch, where a
// plane is written alone. False when a plane cannot be written there.
template <class Report>
bool writePlanes(WorkerPool *workers, PlaneWork *planes, int count, const FrameMemory &memory,
                 bool key, const Report &starting) {
    const bool together = workers != nullptr && count > 1;
    // A plane written, its error is summed at once: by the thread that wrote
    // it when the planes are written together.
    const auto write = [&](PlaneWork &w, uint8_t *scratch, uint64_t bytes) {
        ScratchPool pool(scratch, bytes);
        const BlockRecord *records = memory.low + w.layout.lowOffset;
        w.size = encodePlane(w.recon, w.out, w.outCapacity, pool, records, w.source, w.reference,
                             w.layout.width, w.layout.height, key, w.stats);
        if (w.size != 0)
            w.error = planeAbsDifference(together ? nullptr : workers, w.recon, w.source,
                                         w.layout.width, w.layout.height);
        return w.size != 0;
    };
    if (together) {
        for (int i = 0; i < count; ++i) starting(planes[i]);
        workers->run(static_cast<uint32_t>(count), [&](uint32_t i) {
            if (i == 0)
                write(planes[0], memory.scratch, memory.scratchBytes);
            else
                write(planes[i], memory.planeScratch[i], memory.planeScratchBytes[i]);
        });
        for (int i = 0; i < count; ++i)
            if (planes[i].size == 0 && !write(planes[i], memory.scratch, memory.scratchBytes))
                return false;
        return true;
    }
    for (int i = 0; i < count; ++i) {
        starting(planes[i]);
        if (!write(planes[i], memory.scratch, memory.scratchBytes)) return false;
    }
    return true;
}

}  // namespace

uint32_t planeEncode(TaviMakeSession &session, uint32_t slot, uint32_t budget,
                     [[maybe_unused]] uint32_t complexity, uint32_t outSizes[4],
                     uint32_t outErrors[4]) {
    for (int i = 0; i < 4; ++i) outSizes[i] = outErrors[i] = 0;
    if (slot >= TAVI_MAX_QUEUE) return 0;
    const bool key = session.queueKey[slot] != 0;
    const FrameLayout layout = frameLayout(session.yWidth, session.yHeight, session.cWidth,
                                           session.cHeight, session.videoFlags);
    FrameMemory memory;
    if (!allocateFrame(session, budget, layout, sessionThreadCount(session) > 1, memory)) return 0;
    WorkerPool *workers = sessionWorkers(session);
    PlaneWork planes[kPlaneCount];
    const int count = planeWork(session, slot, layout, planes);
    const auto status = [&](const char *text) {
        if (text != nullptr) reportStatus(session, text, -1);
    };
    const auto lowOf = [&](const PlaneWork &w) { return memory.low + w.layout.lowOffset; };
    BlockRecord *high = reinterpret_cast<BlockRecord *>(memory.scratch);

    // Per-pixel work and the candidate lists of single blocks are spread
    // over the session's threads, plane after plane.
    ColourCostPlane colours[kPlaneCount];
    for (int i = 0; i < count; ++i) {
        const PlaneWork &w = planes[i];
        colours[i] = {w.stats, w.source, w.reference, w.layout.width, w.layout.height};
    }
    updateColourCosts(workers, colours, count);
    // The rows of all planes go to the threads as one job for each block
    // size; each plane's text comes before the job that covers it.
    CandidatePlane candidates[kPlaneCount];
    for (int i = 0; i < count; ++i) {
        const PlaneWork &w = planes[i];
        candidates[i] = {lowOf(w),       high + w.layout.highOffset,
                         w.source,       w.reference,
                         w.layout.width, w.layout.height,
                         w.stats};
        status(kTexts[w.layout.id].compressing);
    }
    buildFrameCandidates8(workers, candidates, count, key);
    for (int i = 0; i < count; ++i) status(kTexts[planes[i].layout.id].compressingHigh);
    buildFrameCandidates16(workers, candidates, count, key);
    status(kAllocatingText);
    allocate(memory.low, layout.lowTotal, budget, memory.queue, workers);
    status(kMergingText);
    mergeHighPlanes(layout, memory.low, high, budget, memory.queue, workers);

    if (!writePlanes(workers, planes, count, memory, key,
                     [&](const PlaneWork &w) { status(kTexts[w.layout.id].encoding); }))
        return 0;
    for (int i = 0; i < count; ++i) outSizes[planes[i].layout.id] = planes[i].size;
    session.reconIndex = (session.reconIndex & 1) ^ 1;
    for (int i = 0; i < count; ++i) {
        const PlaneWork &w = planes[i];
        outErrors[w.layout.id] = static_cast<uint32_t>(std::min<uint64_t>(w.error, UINT32_MAX));
        foldColourCost(*w.stats);
    }
    return 1;
}

}  // namespace tavi::video
