// Tavi files for the player's tests, written once per test program into a
// folder that goes when the program ends, and a harness that plays them on
// a manual clock with the null sound output.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clip_writer.h"
#include "platform/audio_out.h"
#include "playback.h"
#include "qelutil_tavidec.h"
#include "support/scratch_dir.h"

namespace qel::player::testing {

// 40 frames of 64x48 at 25 frames per second (the encoder's countdown of
// 10 makes key frames of 0, 9, 19, 29 and 39), with a mono track: the first
// frame carries 0.75 seconds of sound ahead, so it is the file's largest.
inline decoder_test::ClipSpec SoundClipSpec() {
    decoder_test::ClipSpec layout;
    layout.width = 64;
    layout.height = 48;
    layout.frames = 40;
    layout.keyInterval = 10;
    layout.rate = 1500;
    layout.peak = 6000;
    layout.rateNum = 25;
    layout.tracks.push_back({});
    return layout;
}

// 6 frames of 32x16 stored with the height halved (scaling mode 1), no sound.
inline decoder_test::ClipSpec ShortClipSpec() {
    decoder_test::ClipSpec layout;
    layout.width = 32;
    layout.height = 32;
    layout.flags = 1;  // TaviMake's scaling mode 1
    layout.frames = 6;
    layout.rateNum = 10;
    return layout;
}

class ClipFolder {
public:
    static ClipFolder &instance() {
        static ClipFolder folder;
        return folder;
    }
    // The clip of that layout under name, written on first use.
    const std::string &clip(const std::string &name, const decoder_test::ClipSpec &layout) {
        auto found = written_.find(name);
        if (found != written_.end()) return found->second;
        const std::string path = (dir_ / name).string();
        decoder_test::writeClip(layout, path);
        return written_[name] = path;
    }
    std::string path(const std::string &name) const { return (dir_ / name).string(); }

private:
    ClipFolder() {
        const auto base = std::filesystem::path(QEL_BINARY_DIR) / "test-scratch";
        std::filesystem::create_directories(base);
        std::string pattern = (base / "player-clips-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        dir_ = pattern;
    }
    ~ClipFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::filesystem::path dir_;
    std::map<std::string, std::string> written_;
};

inline const std::string &SoundClip() {
    return ClipFolder::instance().clip("sound.tav", SoundClipSpec());
}
inline const std::string &ShortClip() {
    return ClipFolder::instance().clip("short.tav", ShortClipSpec());
}

// Every picture of a file as the decoder gives it.
inline std::vector<std::vector<uint8_t>> DecodeAll(const std::string &path) {
    std::vector<std::vector<uint8_t>> pictures;
    TaviDecoder *decoder = TaviDecOpen(path.c_str(), TAVIDEC_PIXELS, nullptr, 0);
    EXPECT_NE(decoder, nullptr) << path;
    if (!decoder) return pictures;
    TaviDecInfo info{};
    TaviDecGetInfo(decoder, &info);
    TaviDecFrame frame{};
    while (TaviDecNextFrame(decoder, &frame) == 1)
        pictures.emplace_back(frame.pixels,
                              frame.pixels + size_t{4} * info.pictureWidth * info.pictureHeight);
    TaviDecClose(decoder);
    return pictures;
}

inline uint32_t Word(const std::vector<uint8_t> &b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

inline void WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// A copy of clip under name whose frame has its Y plane overwritten.
inline std::string WithDamagedPlane(const std::string &clip, uint32_t frame,
                                    const std::string &name) {
    std::vector<uint8_t> b = qel::test::readBytes(clip);
    const uint32_t tracks = Word(b, 40);
    size_t at = Word(b, 44 + 12 * tracks + 4 * frame) & ~3u;
    for (uint32_t t = 0; t < tracks; ++t) at += 4 + Word(b, at);  // the sound packets
    const uint32_t planeEnd = Word(b, at);                        // from the size field on
    std::fill(b.begin() + ptrdiff_t(at + 4), b.begin() + ptrdiff_t(at + planeEnd), 0xA5);
    const std::string path = ClipFolder::instance().path(name);
    WriteBytes(path, b);
    return path;
}

inline void PutWord(std::vector<uint8_t> &b, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// A damaged copy of a clip: what the decoder says about it, and how many
// frames play before it does (-1: the file is refused when opened).
struct DamagedFile {
    std::string what;
    std::string path;
    std::string message;
    int framesBefore;
};

// Copies of clip (at least six frames) with the damages a file meets on the
// way: cut short or empty, another file's start or version, a broken frame
// index, the picture data of frame 3 overwritten.
inline std::vector<DamagedFile> DamagedCopies(const std::string &clip, const std::string &tag) {
    const std::vector<uint8_t> good = qel::test::readBytes(clip);
    const size_t index = 44 + 12 * size_t(Word(good, 40));
    const uint32_t frames = Word(good, 8);
    const auto entry = [&](uint32_t f) { return index + 4 * size_t(f); };
    const auto copy = [&](const std::string &what, std::vector<uint8_t> b) {
        const std::string path = ClipFolder::instance().path(tag + "-" + what + ".tav");
        WriteBytes(path, b);
        return path;
    };
    std::vector<DamagedFile> files;
    const auto add = [&](const std::string &what, const std::string &message, int before,
                         const std::function<void(std::vector<uint8_t> &)> &damage) {
        std::vector<uint8_t> b = good;
        damage(b);
        files.push_back({what, copy(what, b), message, before});
    };
    add("truncated", "truncated", -1, [](auto &b) { b.resize(b.size() / 2); });
    add("empty", "shorter than a Tavi header", -1, [](auto &b) { b.clear(); });
    add("magic", "not a Tavi file", -1, [](auto &b) { b[0] = 'X'; });
    add("version", "unknown Tavi version", -1, [](auto &b) { b[3] = 'x'; });
    add("index-alignment", "frame index entry 3: offset", -1,
        [&](auto &b) { PutWord(b, entry(3), Word(b, entry(3)) | 2); });
    add("index-order", "frame index entry", -1, [&](auto &b) {
        const uint32_t third = Word(b, entry(3));
        PutWord(b, entry(3), Word(b, entry(4)));
        PutWord(b, entry(4), third);
    });
    add("index-past-end", "past the", -1,
        [&](auto &b) { PutWord(b, entry(frames), Word(b, entry(frames)) + 4096); });
    files.push_back({"plane", WithDamagedPlane(clip, 3, tag + "-plane.tav"), "frame 3", 3});
    return files;
}

// Options as the command line gives them.
inline PlayerOptions OptionsOf(const std::vector<std::string> &args) {
    const ParsedArguments parsed = ParsePlayerArguments(args, nullptr);
    EXPECT_EQ(parsed.error, "");
    return parsed.options;
}

// A Playback on a manual clock, with the null sound output on that clock,
// recording every event.
struct Harness {
    explicit Harness(const PlayerOptions &options, bool withSound = true)
        : audio([this] { return clock.now(); }),
          playback(options, clock, withSound ? &audio : nullptr) {
        playback.setObserver([this](const FrameEvent &e) { events.push_back(e); });
    }

    // Ticks, moving the clock on by each wait asked for, until playback ends,
    // the clock passes limit, or stop says so after a tick.
    void run(int64_t limit = 60000000, const std::function<bool()> &stop = nullptr) {
        for (int steps = 0; steps < 200000 && clock.now() <= limit; ++steps) {
            const TickResult r = playback.tick();
            if (r.finished) return;
            if (stop && stop()) return;
            clock.advance(r.wait);
        }
    }

    std::vector<FrameEvent> of(FrameEvent::Kind kind) const {
        std::vector<FrameEvent> found;
        for (const FrameEvent &e : events)
            if (e.kind == kind) found.push_back(e);
        return found;
    }
    std::vector<uint32_t> framesOf(FrameEvent::Kind kind) const {
        std::vector<uint32_t> frames;
        for (const FrameEvent &e : of(kind)) frames.push_back(e.frame);
        return frames;
    }

    ManualClock clock{1000000};
    platform::NullAudioOutput audio;
    Playback playback;
    std::vector<FrameEvent> events;
};

inline std::vector<uint32_t> Range(uint32_t from, uint32_t to) {
    std::vector<uint32_t> frames;
    for (uint32_t f = from; f < to; ++f) frames.push_back(f);
    return frames;
}

}  // namespace qel::player::testing
