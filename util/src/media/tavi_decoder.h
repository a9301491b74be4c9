// The Tavi decoder: walks a version 'i' file frame by frame, decoding each
// frame's planes against the previous decoded frame and, on request, turning
// them into 32-bit pixels; and reads every audio track as one stream of
// 16-bit samples. Anything in the file that does not fit the format stops
// the decoding with a message that names the frame and the field.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codec/audio/audio_decoder.h"
#include "media/tavi_file_layout.h"
#include "media/tavi_frame_record.h"
#include "qelfile.h"

namespace qel::media {

enum PlaneIndex : int { kY, kCr, kCb, kAlpha, kPlaneCount };

struct FrameFacts {
    uint32_t frame = 0;
    bool key = false;
    uint32_t recordOffset = 0, recordBytes = 0;
    uint32_t audioBytes = 0;                // packets with their size fields
    uint32_t planeBytes[kPlaneCount] = {};  // bitstreams, 0 for absent planes
};

class TaviFileDecoder {
public:
    TaviFileDecoder() = default;
    ~TaviFileDecoder();
    TaviFileDecoder(const TaviFileDecoder &) = delete;
    TaviFileDecoder &operator=(const TaviFileDecoder &) = delete;

    // Opens and checks the file; with pixels set, every decoded frame is
    // also converted to blue, green, red, alpha bytes. False (see error())
    // when the file cannot be opened or its layout is not valid.
    bool open(const char *name, bool pixels);

    const TaviFileLayout &layout() const { return layout_; }
    const std::string &error() const { return error_; }

    // Decodes the frame the cursor stands on and moves the cursor on: 1
    // done, 0 no frames left, -1 failure (error() names the frame and the
    // field; the cursor still moves on, and a following non-key frame fails
    // for want of its reference until a key frame is reached).
    int nextFrame(FrameFacts &facts);
    // Puts the cursor on the key frame at or before frame and returns its
    // number; -1 when frame is not present in the file.
    int64_t seekKey(uint32_t frame);
    uint32_t cursor() const { return next_; }

    // The planes of the frame decoded last (null for absent planes) and
    // their sizes; its pixels (pictureWidth x pictureHeight, null unless
    // asked for at open).
    const uint8_t *plane(int p) const;
    uint32_t planeWidth(int p) const;
    uint32_t planeHeight(int p) const;
    const uint8_t *pixels() const { return wantPixels_ && decoded_ ? pixels_.data() : nullptr; }

    // Copies up to capacity further samples (16-bit values, channels
    // interleaved) of track into buffer, reading the track's packets in
    // frame order from the first frame on, independently of the frame
    // cursor. Returns the count; 0 at the end of the track; -1 on failure
    // (every later call for the track fails too) and for a buffer without
    // room.
    int64_t audio(uint32_t track, int16_t *buffer, uint32_t capacity);
    // Values of track delivered so far.
    uint64_t audioDelivered(uint32_t track) const;

private:
    struct AudioCursor {
        uint32_t nextFrame = 0;
        std::unique_ptr<tavi::AudioTrackDecoder> decoder;
        std::vector<int16_t> pending;
        size_t taken = 0;
        uint64_t delivered = 0;
        std::vector<uint8_t> record;
        bool failed = false;
    };

    bool fail(std::string text);
    int failed(std::string text);  // -1
    bool readRecord(uint32_t frame, std::vector<uint8_t> &record);
    bool decodePlanes(uint32_t frame, const FrameRecordView &view, FrameFacts &facts);
    bool readAudioPacket(uint32_t track, AudioCursor &cursor);

    QELFileHandle *file_ = nullptr;
    TaviFileLayout layout_;
    bool wantPixels_ = false;
    uint32_t next_ = 0;
    int64_t referenceFrame_ = -1;  // the frame in decoded planes; -1 none
    bool decoded_ = false;
    std::vector<uint8_t> record_;
    std::vector<uint8_t> planes_[kPlaneCount], work_[kPlaneCount];
    std::vector<uint8_t> pixels_;
    std::vector<AudioCursor> audio_;
    std::string error_;
};

}  // namespace qel::media
