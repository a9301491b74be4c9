// A session record built by hand around std::vector buffers, for driving the
// intake without opening a file. It stays below the point where a compression
// pass would start unless a test asks for one.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "tavimake.h"
#include "video/session_workers.h"

namespace tavi::test {

inline uint32_t roundUp8(uint32_t v) {
    return (v + 7) & ~7u;
}

class HandBuiltSession {
public:
    // width/height: the host's picture; the stored size follows the mode.
    HandBuiltSession(uint32_t width, uint32_t height, uint32_t scaleMode = 0,
                     uint32_t keyInterval = 0, uint32_t totalFrames = 1000,
                     uint32_t previewFrames = 64)
        : record_(std::make_unique<TaviMakeSession>()) {
        TaviMakeSession &s = *record_;
        std::memset(&s, 0, sizeof s);
        s.width = scaleMode >= 3 && scaleMode <= 5 ? width / 2 : width;
        s.height = scaleMode == 1 || scaleMode == 2 || scaleMode == 4 || scaleMode == 5 ? height / 2
                                                                                        : height;
        s.scaleMode = scaleMode;
        s.inputPitch = static_cast<int32_t>(4 * width);
        s.yWidth = roundUp8(s.width);
        s.yHeight = roundUp8(s.height);
        s.cWidth = roundUp8((s.width + 1) / 2);
        s.cHeight = roundUp8((s.height + 1) / 2);
        s.totalFrames = totalFrames;
        s.previewFrames = previewFrames;
        s.keyInterval = keyInterval;
        s.keyCountdown = static_cast<int32_t>(keyInterval);
        s.rateCursor = s.queueRate;
        s.peakCursor = s.queuePeak;
        s.keyCursor = s.queueKey;
        const size_t luma = size_t{s.yWidth} * s.yHeight;
        const size_t chroma = size_t{s.cWidth} * s.cHeight;
        for (uint32_t i = 0; i < previewFrames; ++i) {
            s.yQueue[i] = buffer(luma);
            s.crQueue[i] = buffer(chroma);
            s.cbQueue[i] = buffer(chroma);
            s.alphaQueue[i] = buffer(luma);
        }
        s.rgbaScratch[0] = buffer(size_t{s.width} * s.height * 4);
        s.rgbaScratch[1] = buffer(size_t{s.width} * s.height * 4);
    }

    ~HandBuiltSession() { tavi::video::releaseSessionWorkers(*record_); }

    TaviMakeSession &operator*() { return *record_; }
    TaviMakeSession *operator->() { return record_.get(); }
    TaviMakeSession *get() { return record_.get(); }

private:
    uint8_t *buffer(size_t bytes) {
        buffers_.emplace_back(bytes, uint8_t{0xCD});  // not cleared, as in the real block
        return buffers_.back().data();
    }

    std::unique_ptr<TaviMakeSession> record_;
    std::vector<std::vector<uint8_t>> buffers_;
};

}  // namespace tavi::test
