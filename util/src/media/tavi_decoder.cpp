/*
 * Opens a Tavi file, decodes its frames one after another and hands out audio samples per track.
 * open reads and checks the layout, then sizes two sets of plane buffers: planes_ holds the last
 * decoded frame and work_ receives the frame being decoded. nextFrame reads one frame's record,
 * splits it, decodes each plane into work_ against planes_, swaps the two sets on success and can
 * turn the result into BGRA pixels. Audio keeps its own cursor per track and rereads records
 * independently of the frame cursor. Every failure leaves its message in error_.
 */
#include "media/tavi_decoder.h"

#include <algorithm>

#include "media/tavi_colour.h"
#include "media/tavi_plane_reader.h"

namespace qel::media {
namespace {

constexpr int32_t kReadBuffer = 1 << 16;
// The order follows PlaneIndex (kY, kCr, kCb, kAlpha), so kPlaneNames[p] names plane p in
// messages.
const char *const kPlaneNames[kPlaneCount] = {"Y", "Cr", "Cb", "alpha"};

std::string frameText(uint32_t frame) {
    return "frame " + std::to_string(frame) + ": ";
}

}  // namespace

// file_ is kept even when open later fails on the layout, so the handle is closed here in that
// case too.
TaviFileDecoder::~TaviFileDecoder() {
    if (file_) QELFileClose(file_);
}

bool TaviFileDecoder::fail(std::string text) {
    error_ = std::move(text);
    return false;
}

// Like fail, but returns -1 for the methods whose results are counts or frame numbers.
int TaviFileDecoder::failed(std::string text) {
    error_ = std::move(text);
    return -1;
}

bool TaviFileDecoder::open(const char *name, bool pixels) {
    if (file_) return fail("the decoder is already open");
    file_ = name ? QELFileOpen(kReadBuffer, name, QELFILE_READ) : nullptr;
    if (!file_) return fail(std::string("cannot open ") + (name ? name : "(no name)"));
    // file_ is already set at this point, so after a failed layout check a second open on the same
    // decoder reports that it is already open.
    if (std::string error = readTaviLayout(file_, layout_); !error.empty()) return fail(error);

    wantPixels_ = pixels;
    const size_t ySize = size_t{layout_.yWidth()} * layout_.yHeight();
    const size_t cSize = size_t{layout_.cWidth()} * layout_.cHeight();
    // An absent plane gets size 0, which is what makes plane() return null for it.
    const size_t sizes[kPlaneCount] = {ySize, layout_.grayscale() ? 0 : cSize,
                                       layout_.grayscale() ? 0 : cSize,
                                       layout_.alpha() ? ySize : 0};
    for (int p = 0; p < kPlaneCount; ++p) {
        planes_[p].assign(sizes[p], 0);
        work_[p].assign(sizes[p], 0);
    }
    // Example: a 320 x 240 picture in scaling mode 4 gives a 640 x 480 picture and 4 x 640 x 480 =
    // 1,228,800 bytes.
    if (pixels) pixels_.assign(size_t{4} * layout_.pictureWidth() * layout_.pictureHeight(), 0);
    // There is one independent cursor for each track in the layout.
    audio_.resize(layout_.tracks.size());
    return true;
}

const uint8_t *TaviFileDecoder::plane(int p) const {
    // This is null until a frame has decoded, and again after nextFrame has started a frame that
    // failed.
    if (p < 0 || p >= kPlaneCount || planes_[p].empty() || !decoded_) return nullptr;
    return planes_[p].data();
}

uint32_t TaviFileDecoder::planeWidth(int p) const {
    return p == kCr || p == kCb ? layout_.cWidth() : layout_.yWidth();
}

uint32_t TaviFileDecoder::planeHeight(int p) const {
    return p == kCr || p == kCb ? layout_.cHeight() : layout_.yHeight();
}

bool TaviFileDecoder::readRecord(uint32_t frame, std::vector<uint8_t> &record) {
    const uint32_t start = layout_.recordStart(frame);
    // checkIndex has already ensured that every present frame's record ends after it starts, so
    // this subtraction cannot wrap.
    const uint32_t bytes = layout_.recordEnd(frame) - start;
    record.resize(bytes);
    QELFileSetPos(file_, start);
    // A short read fails rather than decoding a partly filled record.
    if (QELFileGet(file_, record.data(), bytes) != bytes)
        return fail(frameText(frame) + "the record of " + std::to_string(bytes) +
                    " bytes at offset " + std::to_string(start) + " cannot be read");
    return true;
}

int64_t TaviFileDecoder::seekKey(uint32_t frame) {
    if (!file_) return failed("the decoder is not open");
    if (frame >= layout_.framesPresent)
        return failed("frame " + std::to_string(frame) + " is not in the file (" +
                      std::to_string(layout_.framesPresent) + " frames present)");
    while (!layout_.isKey(frame)) --frame;  // frame 0 is a key frame
    next_ = frame;
    return frame;
}

int TaviFileDecoder::nextFrame(FrameFacts &facts) {
    if (!file_) return failed("the decoder is not open");
    // At the end nothing is touched, facts included.
    if (next_ >= layout_.framesPresent) return 0;
    // The cursor moves on before anything can fail, so a failing frame is skipped and not retried.
    const uint32_t frame = next_++;
    facts = FrameFacts{};
    facts.frame = frame;
    facts.key = layout_.isKey(frame);
    facts.recordOffset = layout_.recordStart(frame);
    facts.recordBytes = layout_.recordEnd(frame) - facts.recordOffset;
    decoded_ = false;

    const int64_t reference = referenceFrame_;
    // The reference is cleared first, so that any failure below leaves none. Example: if frame 12
    // fails, a non-key frame 13 fails next because reference is -1 and not 12.
    referenceFrame_ = -1;  // until this frame is decoded
    if (!facts.key && reference != int64_t{frame} - 1)
        return failed(frameText(frame) + "refers to frame " + std::to_string(frame - 1) +
                      ", which was not decoded (start at a key frame)");
    if (!readRecord(frame, record_)) return -1;
    FrameRecordView view;
    if (std::string error = splitFrameRecord(record_.data(), facts.recordBytes, layout_, view);
        !error.empty())
        return failed(frameText(frame) + error);
    for (const AudioPacketView &packet : view.audio) facts.audioBytes += packet.recordBytes;
    if (!decodePlanes(frame, view, facts)) return -1;

    // Swapping the vectors makes the new frame the reference; the old reference buffers become
    // work_ and are overwritten by the next frame.
    for (int p = 0; p < kPlaneCount; ++p) std::swap(planes_[p], work_[p]);
    referenceFrame_ = frame;
    decoded_ = true;
    if (wantPixels_) {
        const DecodedPlanes planes{planes_[kY].data(),
                                   layout_.grayscale() ? nullptr : planes_[kCr].data(),
                                   layout_.grayscale() ? nullptr : planes_[kCb].data(),
                                   layout_.alpha() ? planes_[kAlpha].data() : nullptr,
                                   layout_.yWidth(),
                                   layout_.cWidth()};
        // The two ratios are the repeat counts, 1 or 2; for example pictureWidth 640 over width
        // 320 repeats each pixel twice across.
        planesToBgra(planes, layout_.width, layout_.height, layout_.pictureWidth() / layout_.width,
                     layout_.pictureHeight() / layout_.height, pixels_.data());
    }
    return 1;
}

// Decodes each present plane into work_, against planes_ (the previous
// frame) in a non-key frame.
bool TaviFileDecoder::decodePlanes(uint32_t frame, const FrameRecordView &view, FrameFacts &facts) {
    // A key frame passes no reference plane. With exact set, the plane must use its range to the
    // last byte.
    const auto decode = [&](int p, ByteRange data, bool exact) {
        const PlaneReadResult result =
            readPlane(data.data, data.size, planeWidth(p), planeHeight(p), facts.key,
                      facts.key ? nullptr : planes_[p].data(), work_[p].data());
        const std::string where = frameText(frame) + kPlaneNames[p] + " plane: ";
        if (!result.ok) return fail(where + result.error);
        if (exact && result.bytesConsumed != data.size)
            return fail(where + "its size field gives " + std::to_string(data.size) +
                        " bytes, its data takes " + std::to_string(result.bytesConsumed));
        facts.planeBytes[p] = result.bytesConsumed;
        return true;
    };
    if (layout_.alpha() && !decode(kAlpha, view.alpha, true)) return false;
    if (!decode(kY, view.y, true)) return false;
    if (layout_.grayscale()) return true;
    // Cr and Cb share one range. Cr is read first, and the bytes it consumed decide where Cb
    // starts.
    if (!decode(kCr, view.chroma, false)) return false;
    const uint32_t crBytes = facts.planeBytes[kCr];
    const ByteRange cb{view.chroma.data + crBytes, view.chroma.size - crBytes};
    if (!decode(kCb, cb, false)) return false;
    // Example: a 1000-byte chroma range where Cr takes 600 leaves Cb 400 bytes; if Cb uses only
    // 380, the frame fails with 20 bytes left over.
    if (facts.planeBytes[kCb] != cb.size)
        return fail(frameText(frame) + std::to_string(cb.size - facts.planeBytes[kCb]) +
                    " bytes follow the Cb plane at the end of the record");
    return true;
}

int64_t TaviFileDecoder::audio(uint32_t track, int16_t *buffer, uint32_t capacity) {
    if (!file_) return failed("the decoder is not open");
    if (track >= audio_.size())
        return failed("audio track " + std::to_string(track) + " is not in the file (" +
                      std::to_string(audio_.size()) + " tracks)");
    if (capacity == 0 || !buffer) return failed("no room for the audio samples");
    AudioCursor &cursor = audio_[track];
    // A failure sticks, so the track never skips a packet it could not decode.
    if (cursor.failed) return -1;
    // This loops over frames whose packet for the track yields no samples, until there are samples
    // to hand out or the frames run out.
    while (cursor.taken == cursor.pending.size()) {
        cursor.pending.clear();
        cursor.taken = 0;
        if (cursor.nextFrame >= layout_.framesPresent) return 0;
        if (!readAudioPacket(track, cursor)) {
            cursor.failed = true;
            return -1;
        }
    }
    // Whatever exceeds capacity stays in pending for the next call.
    const size_t count = std::min<size_t>(capacity, cursor.pending.size() - cursor.taken);
    std::copy_n(cursor.pending.begin() + static_cast<ptrdiff_t>(cursor.taken), count, buffer);
    cursor.taken += count;
    cursor.delivered += count;
    return static_cast<int64_t>(count);
}

uint64_t TaviFileDecoder::audioDelivered(uint32_t track) const {
    return track < audio_.size() ? audio_[track].delivered : 0;
}

// Decodes the track's packet in the cursor's frame into pending.
bool TaviFileDecoder::readAudioPacket(uint32_t track, AudioCursor &cursor) {
    // The cursor moves on first, so the same frame is not read again.
    const uint32_t frame = cursor.nextFrame++;
    if (!readRecord(frame, cursor.record)) return false;
    FrameRecordView view;
    if (std::string error = splitFrameRecord(
            cursor.record.data(), static_cast<uint32_t>(cursor.record.size()), layout_, view);
        !error.empty())
        return fail(frameText(frame) + error);
    const AudioPacketView &packet = view.audio[track];
    if (!packet.blocks) return true;  // nothing for this frame
    // The track decoder is created at the first packet and then kept, so it is used for every
    // later packet of the track.
    if (!cursor.decoder) {
        const TaviTrackEntry &entry = layout_.tracks[track];
        cursor.decoder =
            std::make_unique<tavi::AudioTrackDecoder>(entry.sampleRate(), entry.channels());
    }
    if (!cursor.decoder->decodePacket(packet.blocks, packet.blockBytes, packet.decodedBytes,
                                      cursor.pending))
        return fail(frameText(frame) + "audio track " + std::to_string(track) + ": the packet's " +
                    std::to_string(packet.blockBytes) +
                    " bytes of blocks are malformed or decode to fewer than " +
                    std::to_string(packet.decodedBytes) + " bytes");
    return true;
}

}  // namespace qel::media
