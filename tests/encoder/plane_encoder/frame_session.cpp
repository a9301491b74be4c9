/*
 * Builds a TaviMakeSession by hand for plane-encoder tests. The constructor sets the picture and
 * plane sizes, rounding plane sizes up to multiples of 8. It points the callback at recordStatus
 * and gives every queue slot, reconstruction pair and output plane a buffer held in buffers_.
 * putFrame fills queue slot 0 with a moving scene and the key flag. encode updates every plane's
 * estimates and then calls planeEncode on slot 0. expectDecodesToReconstruction reads each present
 * plane's output back and compares it with lastRecon and with the source. The session sits in a
 * heap Owned record beside a pointer to its FrameSession, so the callback, which is given only the
 * session pointer, can reach statuses and answer.
 */
#include "frame_session.h"

#include <gtest/gtest.h>

#include "media/tavi_plane_reader.h"
#include "session/session_internal.h"
#include "session/session_params.h"
#include "support/video_planes.h"
#include "video/cost_model.h"
#include "video/plane_encoder.h"

namespace plane_encoder_test {
namespace {

// Adds 7 and clears the low three bits: 37 gives 40, 40 stays 40, 0 stays 0.
uint32_t roundUp8(uint32_t n) {
    return (n + 7) & ~7u;
}

// Only kind 1 is recorded, with the session's statusFrame. Every kind gets answer back, so setting
// answer to 1 makes each status call see a request to stop.
uint32_t QEL_CALL recordStatus(uint32_t kind, void *session, const char *text) {
    // The cast holds because session is the first member of Owned, so the pointer handed to the
    // callback is also the Owned record's address.
    auto *owned = static_cast<FrameSession::Owned *>(session);
    FrameSession *f = owned->owner;
    if (kind == 1) f->statuses.push_back({text, owned->session.statusFrame});
    return f->answer;
}

}  // namespace

FrameSession::FrameSession(uint32_t width, uint32_t height, uint32_t flags)
    : owned_(std::make_unique<Owned>()), session_(&owned_->session) {
    owned_->owner = this;
    TaviMakeSession &s = *session_;
    s.width = width;
    s.height = height;
    // For 37x21 the Y planes become 40x24, and the chroma planes, from 19x11, become 24x16.
    s.yWidth = roundUp8(width);
    s.yHeight = roundUp8(height);
    s.cWidth = roundUp8((width + 1) / 2);
    s.cHeight = roundUp8((height + 1) / 2);
    s.videoFlags = flags;
    s.callback = recordStatus;
    tavi::initPlaneStats(s.planeStats);

    const auto buffer = [this](uint64_t size) {
        // Moving an inner vector when buffers_ grows keeps its data pointer, so pointers handed
        // out earlier stay valid while later buffers are added.
        buffers_.emplace_back(size, uint8_t{0x5A});
        return buffers_.back().data();
    };
    // The products are 64-bit, so large padded sizes cannot wrap before the capacity is computed.
    const uint64_t y = uint64_t{s.yWidth} * s.yHeight, c = uint64_t{s.cWidth} * s.cHeight;
    // Every plane exists, as TaviMake reserves them whatever the flags say.
    for (uint32_t slot = 0; slot < 2; ++slot) {
        s.yQueue[slot] = buffer(y);
        s.crQueue[slot] = buffer(c);
        s.cbQueue[slot] = buffer(c);
        s.alphaQueue[slot] = buffer(y);
    }
    for (int pair = 0; pair < 2; ++pair) {
        s.yRecon[pair] = buffer(y);
        s.crRecon[pair] = buffer(c);
        s.cbRecon[pair] = buffer(c);
        s.alphaRecon[pair] = buffer(y);
    }
    s.yOut = buffer(tavi::planeOutputCapacity(y));
    s.crOut = buffer(tavi::planeOutputCapacity(c));
    s.cbOut = buffer(tavi::planeOutputCapacity(c));
    s.alphaOut = buffer(tavi::planeOutputCapacity(y));
}

bool FrameSession::hasPlane(int plane) const {
    const uint32_t flags = session_->videoFlags;
    // Planes are numbered 0 Y, 1 Cr, 2 Cb, 3 alpha, the order of the queue, reconstruction and
    // output arrays below. Chroma exists unless grayscale is set, and alpha exists only with
    // TAVI_FLAG_ALPHA.
    if (plane == 1 || plane == 2) return !(flags & TAVI_FLAG_GRAYSCALE);
    if (plane == 3) return (flags & TAVI_FLAG_ALPHA) != 0;
    return true;
}

uint32_t FrameSession::planeWidth(int plane) const {
    return plane == 1 || plane == 2 ? session_->cWidth : session_->yWidth;
}

uint32_t FrameSession::planeHeight(int plane) const {
    return plane == 1 || plane == 2 ? session_->cHeight : session_->yHeight;
}

uint8_t *FrameSession::source(int plane, uint32_t slot) {
    TaviMakeSession &s = *session_;
    uint8_t *const *queues[4] = {s.yQueue, s.crQueue, s.cbQueue, s.alphaQueue};
    return queues[plane][slot];
}

uint8_t *FrameSession::out(int plane) {
    TaviMakeSession &s = *session_;
    uint8_t *outs[4] = {s.yOut, s.crOut, s.cbOut, s.alphaOut};
    return outs[plane];
}

const uint8_t *FrameSession::lastRecon(int plane) {
    TaviMakeSession &s = *session_;
    uint8_t *const *recons[4] = {s.yRecon, s.crRecon, s.cbRecon, s.alphaRecon};
    // The low bit of reconIndex picks the member of the pair. The tests expect encode to flip
    // reconIndex, so after a frame is coded this is its reconstruction.
    return recons[plane][s.reconIndex & 1];
}

void FrameSession::putFrame(int t, bool key) {
    for (int plane = 0; plane < 4; ++plane) {
        const uint32_t w = planeWidth(plane), h = planeHeight(plane);
        const std::vector<uint8_t> picture =
            qel::test::movingScene(w, h, t, static_cast<unsigned>(plane) + 1);
        // The picture is sized from the padded plane width and height, so it fills the queue slot
        // exactly, padding included.
        std::copy(picture.begin(), picture.end(), source(plane));
    }
    // Only slot 0's key flag is set, because encode codes only slot 0.
    session_->queueKey[0] = key ? 1 : 0;
}

FrameSession::Result FrameSession::encode(uint32_t budget) {
    for (TaviPlaneStats &stats : session_->planeStats) tavi::video::updateEstimates(stats);
    Result r{};
    r.ok = tavi::video::planeEncode(*session_, 0, budget, 0, r.sizes, r.errors);
    return r;
}

void expectDecodesToReconstruction(FrameSession &f, const FrameSession::Result &r, bool key,
                                   std::vector<uint8_t> (&previous)[4]) {
    for (int plane = 0; plane < 4; ++plane) {
        if (!f.hasPlane(plane)) {
            EXPECT_EQ(r.sizes[plane], 0u) << plane;
            EXPECT_EQ(r.errors[plane], 0u) << plane;
            continue;
        }
        const uint32_t w = f.planeWidth(plane), h = f.planeHeight(plane);
        EXPECT_GT(r.sizes[plane], 0u) << plane;
        EXPECT_EQ(r.sizes[plane] % 4, 0u) << plane;
        std::vector<uint8_t> picture(size_t{w} * h);
        const qel::media::PlaneReadResult read = qel::media::readPlane(
            f.out(plane), r.sizes[plane], w, h, key,
            previous[plane].empty() ? nullptr : previous[plane].data(), picture.data());
        ASSERT_TRUE(read.ok) << plane << ": " << read.error;
        EXPECT_EQ(read.bytesConsumed, r.sizes[plane]) << plane;
        const uint8_t *recon = f.lastRecon(plane);
        ASSERT_TRUE(std::equal(picture.begin(), picture.end(), recon)) << "plane " << plane;
        uint64_t error = 0;
        const uint8_t *src = f.source(plane);
        // The expected error is the sum of absolute differences between reconstruction and source.
        // The bytes promote to int before subtracting, so negative differences are counted
        // correctly.
        for (size_t i = 0; i < picture.size(); ++i) error += std::abs(recon[i] - src[i]);
        EXPECT_EQ(r.errors[plane], error) << plane;
        // The decoded picture becomes this plane's reference for the next frame. An empty entry
        // means no reference, and a null pointer is passed on the first frame.
        previous[plane] = std::move(picture);
    }
}

}  // namespace plane_encoder_test
