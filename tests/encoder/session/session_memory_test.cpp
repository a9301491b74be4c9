// The session's single block, the reservation table and the exported allocator.
#include <gtest/gtest.h>

#include <thread>

#include "audio/audio_track.h"
#include "session_test_util.h"

namespace tavi::test {
namespace {

using qel::test::ScratchDir;

// qelmalloc must refuse sizes whose padded request would not fit in 32 bits. Every other size it
// returns must be 32-byte aligned, from 1 byte up to 1 MiB.
TEST(SessionMemory, QelmallocRefusesZeroAndAllOnesAndAlignsTo32) {
    EXPECT_EQ(qelmalloc(0), nullptr);
    EXPECT_EQ(qelmalloc(0xFFFFFFFF), nullptr);
    // 0xFFFFFFF0 + 32 is past 2^32, so the request is refused rather than wrapped to a small
    // block.
    EXPECT_EQ(qelmalloc(0xFFFFFFF0), nullptr);  // size + 32 would wrap
    for (uint32_t size : {1u, 31u, 32u, 33u, 1000u, 1u << 20}) {
        SCOPED_TRACE(size);
        void *p = qelmalloc(size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
        qelfree(p);
    }
    // Freeing null is accepted and does nothing the test can observe.
    qelfree(nullptr);
}

// Every buffer of the session is carved from one allocation, placed after the record in the order
// it was reserved. Each starts 16-aligned and no earlier than the end of the one before.
TEST(SessionMemory, BuffersLieBehindTheRecordInReservationOrderWithTheirSizes) {
    ScratchDir dir;
    CallbackLog log;
    SessionArgs args;
    args.width = 50;  // Y 56 x 32, chroma 32 x 16
    args.height = 30;
    args.totalFrames = 7;
    args.previewFrames = 3;
    args.tracks = {track(1, 11025, 16, 1), track(2, 8000, 8, 2)};
    TaviMakeSession *s = openSession(dir.path("m.tav"), args);
    ASSERT_NE(s, nullptr);
    // The index covers totalFrames + 1 = 8 entries of 4 bytes, for both the offsets and the
    // errors.
    const uint64_t y = 56 * 32, c = 32 * 16, index = 8 * 4;
    std::vector<std::pair<const void *, uint64_t>> buffers = {{s->frameOffsets, index},
                                                              {s->frameErrors, index}};
    // previewFrames = 3 gives three queue slots, each with Y, Cr, Cb and alpha planes.
    for (int slot = 0; slot < 3; slot++) {
        buffers.insert(buffers.end(), {{s->yQueue[slot], y},
                                       {s->crQueue[slot], c},
                                       {s->cbQueue[slot], c},
                                       {s->alphaQueue[slot], y}});
    }
    buffers.insert(buffers.end(),
                   {{s->prevY, y}, {s->prevCr, c}, {s->prevCb, c}, {s->prevAlpha, y}});
    // There are two sets of reconstruction planes.
    for (int pair = 0; pair < 2; pair++) {
        buffers.insert(buffers.end(), {{s->yRecon[pair], y},
                                       {s->crRecon[pair], c},
                                       {s->cbRecon[pair], c},
                                       {s->alphaRecon[pair], y}});
    }
    // Output buffers are sized by planeOutputCapacity, not by the plane size. The two RGBA scratch
    // buffers hold the unpadded 50 × 30 picture at 4 bytes a pixel.
    buffers.insert(buffers.end(), {{s->yOut, planeOutputCapacity(y)},
                                   {s->crOut, planeOutputCapacity(c)},
                                   {s->cbOut, planeOutputCapacity(c)},
                                   {s->alphaOut, planeOutputCapacity(y)},
                                   {s->rgbaScratch[0], 50 * 30 * 4},
                                   {s->rgbaScratch[1], 50 * 30 * 4},
                                   {s->audioTracks, 2 * sizeof(TaviAudioTrack)}});
    // The walk starts at the first byte past the record. After each buffer, `next` moves to that
    // buffer's end, so any overlap or wrong order fails EXPECT_GE.
    const auto *next = reinterpret_cast<const uint8_t *>(s) + sizeof(TaviMakeSession);
    for (size_t i = 0; i < buffers.size(); i++) {
        SCOPED_TRACE(i);
        const auto *p = static_cast<const uint8_t *>(buffers[i].first);
        EXPECT_GE(p, next);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        next = p + buffers[i].second;
    }
    // For the 1792-byte Y plane the capacity must be at least 1792 × 11 / 10 = 1971 bytes.
    EXPECT_GE(planeOutputCapacity(y), y * 11 / 10);
    // The frame index starts zeroed.
    EXPECT_TRUE(
        std::all_of(s->frameOffsets, s->frameOffsets + 8, [](uint32_t e) { return e == 0; }));
    // The track parameters are copied into the block in the order they were given.
    EXPECT_EQ(s->audioTracks[1].trackId, 2u);
    EXPECT_EQ(s->rateCursor, s->queueRate);
    // The plane statistics start from preset samples, checked here at two places.
    EXPECT_EQ(s->planeStats[3].g4.sample[3], 70u);
    EXPECT_EQ(s->planeStats[1].g3.sample[0], 550u);
    // Discard is set so that no output file is kept.
    TaviMakeClose(s, 1);
}

// 1025 reservations are more than the table takes. The allocation is refused, and the table is
// emptied, so the next reservations start from the beginning.
TEST(SessionMemory, ReservationTableRefusesAnOverflowAndStartsAfresh) {
    std::vector<uint8_t *> fields(1025);
    for (auto &f : fields) reserveBuffer(f, 16);
    EXPECT_EQ(allocateReserved(64), nullptr);

    uint8_t *a = nullptr;
    uint32_t *b = nullptr;
    reserveBuffer(a, 10);
    reserveBuffer(b, 8);
    // The 40-byte head is rounded up to 48, so `a` lands at 48. Its 10 bytes round up to 16, which
    // puts `b` at 64.
    auto *head = static_cast<uint8_t *>(allocateReserved(40));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(a, head + 48);
    EXPECT_EQ(reinterpret_cast<uint8_t *>(b), head + 64);
    qelfree(head);
}

// Reservations are kept per thread. Another thread's reserve-and-allocate neither consumes nor
// moves this thread's pending reservation.
TEST(SessionMemory, ReservationsOfDifferentThreadsStayApart) {
    uint8_t *mine = nullptr;
    uint8_t *theirs = nullptr;
    reserveBuffer(mine, 16);
    std::thread([&] {
        reserveBuffer(theirs, 32);
        // The other thread's block is allocated and freed within the thread. Its own reservation
        // is satisfied there.
        qelfree(allocateReserved(16));
    }).join();
    auto *head = static_cast<uint8_t *>(allocateReserved(16));
    ASSERT_NE(head, nullptr);
    // The 16-byte head is followed directly by this thread's buffer. The 32-byte reservation from
    // the other thread is not in between.
    EXPECT_EQ(mine, head + 16);
    qelfree(head);
}

// Block sizes too large for the allocator must fail cleanly. That covers a merely huge size and
// one whose computation would pass 64 bits.
TEST(SessionMemory, BlocksLargerThanTheAllocatorServesAreRefused) {
    for (uint32_t side : {40000u, 0xFFFFFFFFu}) {  // 6 GB of planes; sizes past 64 bits
        SCOPED_TRACE(side);
        ScratchDir dir;
        CallbackLog log;
        SessionArgs args;
        args.width = side;
        args.height = side;
        EXPECT_EQ(openSession(dir.path("big.tav"), args), nullptr);
        // The one error is "Out of memory!" with a null record, since no session record exists to
        // report with.
        EXPECT_EQ(log.errors(), std::vector<std::string>{"Out of memory!"});
        EXPECT_EQ(log.messages[0].record, nullptr);
        // The failure leaves the scratch folder empty, with no temporary file.
        EXPECT_TRUE(std::filesystem::is_empty(dir.dir()));
    }
}

}  // namespace
}  // namespace tavi::test
