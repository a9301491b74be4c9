/*
 * Helpers for the frame-driver tests: a moving test picture, a 16-bit tone source, and
 * DriverSession, which opens a TaviMake session, feeds it pictures and keeps what the callback
 * reported and every frame the encoder reconstructed. The TaviMake callback gets no context
 * pointer, so it finds its DriverSession through a per-thread pointer that the constructor sets
 * and the destructor clears; reconstructions arrive through an observer slot that the constructor
 * installs and the destructor restores. expectFileAgreesWithEncoder then parses the finished file
 * and decodes each record's planes against those reconstructions.
 */
#include "driver_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "container/layout_reader.h"
#include "media/tavi_plane_reader.h"
#include "support/scratch_dir.h"

namespace tavi::driver_test {
namespace {

// Holds one session per thread: a second DriverSession on the same thread takes over the callback,
// and destroying either one clears the pointer.
DriverSession *&current() {
    thread_local DriverSession *session = nullptr;
    return session;
}

// 16-bit bytes per second of a track, from its table-B entry.
uint32_t bytesPerSecond(uint32_t format) {
    // The low 16 bits are multiplied by 2 bytes per sample and doubled again when bit 29 is set,
    // e.g. 22050 with bit 29 gives 22050 * 2 * 2 = 88200.
    return (format & 0xFFFF) * (format & 0x20000000 ? 2 : 1) * 2;
}

// memcpy reads in host byte order without needing the offset to be aligned.
uint32_t get32(const std::vector<uint8_t> &bytes, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

}  // namespace

// The modulus keeps the 8x8 square inside the picture and pins it at 0 when a side is 8 or less;
// at width 48 and frame 10, squareX = 30 % 40 = 30. Because u = x + frame, the texture and the
// blue ramp scroll one pixel per frame, and the right half's alpha changes with the frame too.
std::vector<uint8_t> clipPicture(uint32_t width, uint32_t height, uint32_t frame) {
    std::vector<uint8_t> pixels(size_t{width} * height * 4);
    const uint32_t squareX = (frame * 3) % (width > 8 ? width - 8 : 1);
    const uint32_t squareY = (frame * 2) % (height > 8 ? height - 8 : 1);
    for (uint32_t y = 0; y < height; y++) {
        for (uint32_t x = 0; x < width; x++) {
            uint8_t *p = &pixels[(size_t{y} * width + x) * 4];
            const uint32_t u = x + frame;
            const bool inSquare =
                x >= squareX && x < squareX + 8 && y >= squareY && y < squareY + 8;
            const uint32_t texture = ((u * 7) ^ (y * 13)) % 23;
            p[0] = static_cast<uint8_t>(inSquare ? 30 : 2 * x + texture);
            p[1] = static_cast<uint8_t>(inSquare ? 220 : 3 * y + (y / 8 % 2) * 40);
            p[2] = static_cast<uint8_t>(inSquare ? 240 : (u * 5 + y) % 200 + texture);
            p[3] = static_cast<uint8_t>(x < width / 2 ? 255 : 4 * y + frame);
        }
    }
    return pixels;
}

// Whole sample frames are written: 10 bytes wanted with 2 channels gives 2 frames and returns 8,
// leaving the tail unwritten. Samples stay within 8000 in magnitude, so the int16 cast never
// wraps.
uint32_t QEL_CALL toneSource(void *, void *userData, void *buffer, uint32_t bytesWanted) {
    // userData holds the channel count; the tone restarts with every block
    // (enough for a test signal).
    const auto packed = reinterpret_cast<uintptr_t>(userData);
    const uint32_t channels = static_cast<uint32_t>(packed & 3);
    auto *out = static_cast<int16_t *>(buffer);
    const uint32_t frames = bytesWanted / (2 * channels);
    for (uint32_t i = 0; i < frames; i++) {
        const auto v = static_cast<int16_t>(6000 * std::sin(i * 0.07) + 2000 * std::sin(i * 0.31));
        for (uint32_t c = 0; c < channels; c++) *out++ = v;
    }
    return frames * 2 * channels;
}

// The channel count travels inside the userData pointer, where toneSource reads it back from the
// low 2 bits.
TaviAudioParams toneTrack(uint32_t id, uint32_t sampleRate, uint32_t channels) {
    void *userData = reinterpret_cast<void *>(static_cast<uintptr_t>(channels));
    return {id, sampleRate, 16, channels, 20, userData, toneSource};
}

// current() and the observer are set before TaviMake, so any callback or reconstruction from
// inside the open already reaches this session.
DriverSession::DriverSession(const std::string &output, const SessionArgs &args) : args_(args) {
    current() = this;
    previousObserver_ = observeReconstructions({observe, this});
    session_ = TaviMake(output.c_str(), static_cast<int32_t>(args.width * 4), args.width,
                        args.height, args.totalFrames, args.keyInterval, args.flags, args.rateNum,
                        args.rateDen, static_cast<uint32_t>(args.tracks.size()), args.tracks.data(),
                        args.previewFrames, callback);
}

// Discard 1 only when close() has not run; the previous observer is restored even if the open
// failed.
DriverSession::~DriverSession() {
    if (session_) TaviMakeClose(session_, 1);
    observeReconstructions(previousObserver_);
    current() = nullptr;
}

// framesPut doubles as the clip's frame number, so every submitted picture is different.
void DriverSession::put(uint32_t rate, uint32_t peak, uint32_t key) {
    putPicture(clipPicture(args_.width, args_.height, framesPut), rate, peak, key);
}

// framesPut grows after the call, so statuses recorded during it see the count of earlier calls.
void DriverSession::putPicture(const std::vector<uint8_t> &pixels, uint32_t rate, uint32_t peak,
                               uint32_t key) {
    TaviMakePutVideo(session_, rate, peak, key, 0, 0, pixels.data());
    framesPut++;
}

// Nulling session_ keeps the destructor from closing a second time.
uint32_t DriverSession::close(uint32_t discard) {
    const uint32_t size = TaviMakeClose(session_, discard);
    session_ = nullptr;
    return size;
}

// Kind-2 texts are kept as errors and any other text but "Compressing" is ignored; answering 1 for
// the frame named by cancelAtFrame asks the driver to cancel.
uint32_t QEL_CALL DriverSession::callback(uint32_t kind, void *session, const char *text) {
    DriverSession *self = current();
    if (!self) return 0;
    if (kind == 2) {
        self->errors.push_back(text);
        return 0;
    }
    const auto &s = *static_cast<const TaviMakeSession *>(session);
    if (std::strcmp(text, "Compressing") != 0) return 0;
    self->statuses.push_back({text, s.statusFrame, s.framesWritten, self->framesPut});
    return s.statusFrame == self->cancelAtFrame ? 1 : 0;
}

// Planes are copied (width x height bytes each), so the record outlives the call; a null plane
// stays empty.
void DriverSession::observe(void *context, const TaviMakeSession &,
                            const ReconstructedFrame &frame) {
    auto *self = static_cast<DriverSession *>(context);
    Reconstruction r{frame.frame, frame.key, {}, {}, {}};
    for (int p = 0; p < 4; p++) {
        r.widths[p] = frame.widths[p];
        r.heights[p] = frame.heights[p];
        if (frame.planes[p])
            r.planes[p].assign(frame.planes[p],
                               frame.planes[p] + size_t{frame.widths[p]} * frame.heights[p]);
    }
    self->reconstructions.push_back(std::move(r));
}

void expectFileAgreesWithEncoder(const std::string &path,
                                 const std::vector<Reconstruction> &recon) {
    container::Layout layout;
    const container::LayoutError error = container::readLayoutFile(path.c_str(), layout);
    ASSERT_EQ(error, container::LayoutError::None) << container::describe(error);
    const container::Header &h = layout.header;
    const std::vector<uint8_t> bytes = qel::test::readBytes(path);
    // The bytes read must match both the reader's fileSize and the header's size field plus 8.
    ASSERT_EQ(bytes.size(), layout.fileSize);
    EXPECT_EQ(uint64_t{h.sizeMinus8} + 8, bytes.size());
    ASSERT_EQ(h.framesPresent, recon.size());
    // Reconstructions must be numbered 0, 1, ... so recon[f] pairs with record f.
    for (uint32_t f = 0; f < recon.size(); f++) ASSERT_EQ(recon[f].frame, f);
    // Entry framesPresent is the end of the last record; all later entries must stay zero.
    for (size_t e = h.framesPresent + 1; e < layout.index.size(); e++)
        EXPECT_EQ(layout.index[e], 0u) << "index entry " << e;

    const bool gray = (h.videoFlags & TAVI_FLAG_GRAYSCALE) != 0;
    const bool alpha = (h.videoFlags & TAVI_FLAG_ALPHA) != 0;
    // Plane sizes round up to multiples of 8 and chroma halves first: width 48, height 30 give
    // luma 48 x 32 and chroma (24+7)&~7 = 24 by (15+7)&~7 = 16.
    const uint32_t yWidth = (h.width + 7) & ~7u, yHeight = (h.height + 7) & ~7u;
    const uint32_t cWidth = ((h.width + 1) / 2 + 7) & ~7u;
    const uint32_t cHeight = ((h.height + 1) / 2 + 7) & ~7u;
    const uint32_t widths[4] = {yWidth, cWidth, cWidth, yWidth};
    const uint32_t heights[4] = {yHeight, cHeight, cHeight, yHeight};

    const uint32_t tracks = h.trackCount;
    // Each track's length: the audio that the declared frames span.
    std::vector<uint64_t> trackLength(tracks, 0);
    // Length = bytes per second x declared frames x den / num, rounded up to 4; 88200 B/s over 50
    // frames at 25/1 gives 176400. A zero rate numerator leaves lengths at 0.
    for (uint32_t t = 0; t < tracks && h.frameRateNum != 0; t++)
        trackLength[t] = (uint64_t{bytesPerSecond(layout.format[t])} * h.framesDeclared *
                              h.frameRateDen / h.frameRateNum +
                          3) &
                         ~uint64_t{3};
    std::vector<uint32_t> largestPacket(tracks, 0);
    std::vector<uint64_t> decodedTotal(tracks, 0);
    uint32_t largestRecord = 0;
    // Records must follow the index and each other with no gaps, each starting where the last
    // ended.
    uint64_t expectedStart = container::firstFrameOffset(tracks, h.framesDeclared);
    std::vector<uint8_t> previous[4];
    for (uint32_t f = 0; f < h.framesPresent; f++) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const uint32_t start = container::entryOffset(layout.index[f]);
        const uint32_t end = container::entryOffset(layout.index[f + 1]);
        ASSERT_EQ(start, expectedStart);
        ASSERT_EQ(start % 4, 0u);
        ASSERT_EQ(end % 4, 0u);
        expectedStart = end;
        largestRecord = std::max(largestRecord, end - start);
        EXPECT_EQ(container::entryIsKey(layout.index[f]), recon[f].key);

        // Each record starts with one packet per track: a 4-byte size, then that many bytes
        // beginning with the decoded length; a size of 0 means no packet in this frame.
        size_t at = start;
        for (uint32_t t = 0; t < tracks; t++) {
            ASSERT_LE(at + 4, end);
            const uint32_t size = get32(bytes, at);
            if (size == 0) {
                at += 4;
                continue;
            }
            ASSERT_GE(size, 4u);
            ASSERT_EQ(size % 4, 0u);
            ASSERT_LE(at + 4 + size, end);
            const uint32_t decoded = get32(bytes, at + 4);
            largestPacket[t] = std::max(largestPacket[t], decoded);
            decodedTotal[t] += decoded;
            if (f == 0) {
                // Frame 0 must carry 0.75 s, or the whole track if it is shorter: 88200 B/s gives
                // 66150 bytes.
                const uint64_t lead = bytesPerSecond(layout.format[t]) * 3 / 4;
                EXPECT_GE(decoded, std::min(lead, trackLength[t])) << "track " << t << " lead";
            }
            at += 4 + size;
        }

        uint8_t *const noPicture = nullptr;
        std::vector<uint8_t> picture[4];
        // Decodes plane p at `at` against the previous frame's plane (none for the first frame)
        // and compares it with the reconstruction; it returns the bytes used without moving `at`.
        auto decode = [&](int p, size_t size) -> uint32_t {
            picture[p].resize(size_t{widths[p]} * heights[p]);
            const qel::media::PlaneReadResult read = qel::media::readPlane(
                bytes.data() + at, size, widths[p], heights[p], recon[f].key,
                previous[p].empty() ? noPicture : previous[p].data(), picture[p].data());
            EXPECT_TRUE(read.ok) << "plane " << p << ": " << read.error;
            EXPECT_EQ(picture[p], recon[f].planes[p]) << "plane " << p;
            return read.bytesConsumed;
        };
        // Alpha and luma carry a size field that counts its own 4 bytes; the decoder may leave up
        // to 3 padding bytes, which are skipped.
        auto sizedPlane = [&](int p) {
            ASSERT_LE(at + 4, end);
            const uint32_t field = get32(bytes, at);
            ASSERT_GE(field, 4u);
            ASSERT_LE(at + field, end);
            at += 4;
            const uint32_t used = decode(p, field - 4);
            EXPECT_LE(field - 4 - used, 3u) << "plane " << p << " padding";
            at += field - 4;
        };
        // Order: alpha, luma, then two chroma planes with no size field, each bounded by the rest
        // of the record.
        if (alpha) sizedPlane(3);
        sizedPlane(0);
        if (!gray) {
            at += decode(1, end - at);
            at += decode(2, end - at);
        }
        EXPECT_EQ(at, end) << "the planes fill the record";
        // This frame's planes become the reference for the next.
        for (int p = 0; p < 4; p++) previous[p] = picture[p];
        // An ASSERT inside the lambdas only leaves the lambda, so fatal failures are checked here
        // to stop the walk.
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_EQ(expectedStart, bytes.size()) << "the last record ends the file";
    EXPECT_EQ(h.largestFrame, largestRecord);
    for (uint32_t t = 0; t < tracks; t++) {
        EXPECT_EQ(layout.maxDecoded[t], largestPacket[t]) << "track " << t;
        // Totals are compared only when every declared frame was written.
        if (h.framesPresent == h.framesDeclared) {
            EXPECT_EQ(decodedTotal[t], trackLength[t]) << "track " << t << " decodes to its length";
        }
    }
}

}  // namespace tavi::driver_test
