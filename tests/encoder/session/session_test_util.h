// Opening sessions with chosen arguments, recording what the callback hears,
// and appending frame records the way the frame driver does.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "container/layout_reader.h"
#include "session/session_internal.h"
#include "support/scratch_dir.h"
#include "tavimake.h"

namespace tavi::test {

struct Message {
    uint32_t kind;
    void *record;
    std::string text;
};

// What the callback heard on this thread; status calls answer `cancelAnswer`.
struct CallbackLog {
    std::vector<Message> messages;
    uint32_t cancelAnswer = 0;

    static CallbackLog *&current() {
        thread_local CallbackLog *log = nullptr;
        return log;
    }
    CallbackLog() { current() = this; }
    ~CallbackLog() { current() = nullptr; }

    static uint32_t QEL_CALL record(uint32_t kind, void *session, const char *text) {
        CallbackLog *log = current();
        if (!log) return 0;
        log->messages.push_back({kind, session, text});
        return kind == kCallbackStatus ? log->cancelAnswer : 0;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> texts;
        for (const Message &m : messages)
            if (m.kind == kCallbackError) texts.push_back(m.text);
        return texts;
    }
};

inline uint32_t QEL_CALL silentAudio(void *, void *, void *buffer, uint32_t bytes) {
    std::fill_n(static_cast<uint8_t *>(buffer), bytes, 0);
    return bytes;
}

inline TaviAudioParams track(uint32_t id, uint32_t rate, uint32_t bits, uint32_t channels) {
    return {id, rate, bits, channels, 10, nullptr, silentAudio};
}

struct SessionArgs {
    uint32_t width = 64;
    uint32_t height = 48;
    uint32_t totalFrames = 10;
    uint32_t keyInterval = 0;
    uint32_t flags = 0;
    uint32_t rateNum = 25;
    uint32_t rateDen = 1;
    std::vector<TaviAudioParams> tracks;
    uint32_t previewFrames = 4;
};

inline TaviMakeSession *openSession(const std::string &name, const SessionArgs &a = {}) {
    return TaviMake(name.c_str(), static_cast<int32_t>(a.width * 4), a.width, a.height,
                    a.totalFrames, a.keyInterval, a.flags, a.rateNum, a.rateDen,
                    static_cast<uint32_t>(a.tracks.size()), a.tracks.data(), a.previewFrames,
                    CallbackLog::record);
}

// Appends frame record `framesWritten` of `bytes` bytes, every byte the frame
// number, and completes its index entries, all under the writer lock.
inline void appendFrame(TaviMakeSession &s, uint32_t bytes, bool key) {
    WriterLock lock(s);
    const uint32_t f = s.framesWritten;
    const uint32_t start = QELFileGetPos(s.writer);
    const std::vector<uint8_t> record(bytes, static_cast<uint8_t>(f));
    QELFilePut(s.writer, record.data(), bytes);
    const uint32_t end = QELFileGetPos(s.writer);
    s.frameOffsets[f] = start | (key ? 1 : 0);
    s.frameOffsets[f + 1] = end;
    s.largestFrame = std::max(s.largestFrame, end - start);
    s.fileSize = QELFileSize(s.writer);
    s.framesWritten = f + 1;
}

// The file's layout is valid and every present record holds what appendFrame
// wrote. Returns the layout read.
inline container::Layout checkFile(const std::string &path) {
    container::Layout layout;
    const container::LayoutError error = container::readLayoutFile(path.c_str(), layout);
    EXPECT_EQ(error, container::LayoutError::None) << container::describe(error);
    if (error != container::LayoutError::None) return layout;
    const std::vector<uint8_t> bytes = qel::test::readBytes(path);
    for (uint32_t f = 0; f < layout.header.framesPresent; f++) {
        const uint32_t start = container::entryOffset(layout.index[f]);
        const auto first = bytes.begin() + start;
        EXPECT_TRUE(std::all_of(first, first + layout.recordBytes(f),
                                [f](uint8_t b) { return b == static_cast<uint8_t>(f); }))
            << "frame " << f;
    }
    return layout;
}

}  // namespace tavi::test
