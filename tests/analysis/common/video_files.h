// Small Tavi and Zarvel files written by hand for the analysis tests: only
// the header fields and the frame index the analysis reads.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace qel::analysis::testing {

struct Frame {
    uint32_t size;
    bool key = false;
};

inline void put32(std::ofstream &out, uint32_t value) {
    const char bytes[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    out.write(bytes, 4);
}

// Overwrites the 32-bit value at offset of an existing file.
inline void patch32(const std::filesystem::path &path, std::streamoff offset, uint32_t value) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(offset);
    const char bytes[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    file.write(bytes, 4);
}

// A Tavi header, N empty track records and the frame index of frames (the
// frame records themselves are left out: the analysis never reads them).
struct TaviFile {
    TaviFile() = default;
    TaviFile(char version, int32_t numerator, int32_t denominator, int32_t tracks,
             std::vector<Frame> frames, std::optional<uint32_t> frameCount = {})
        : version(version),
          numerator(numerator),
          denominator(denominator),
          tracks(tracks),
          frames(std::move(frames)),
          frameCount(frameCount) {}

    char version = 'i';
    int32_t numerator = 30;
    int32_t denominator = 1;
    int32_t tracks = 0;
    std::vector<Frame> frames;
    std::optional<uint32_t> frameCount;  // the header's count; frames.size() when unset

    void write(const std::filesystem::path &path) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write("TAV", 3);
        out.put(version);
        const uint32_t count = frameCount.value_or(uint32_t(frames.size()));
        const uint32_t declared = uint32_t(frames.size());
        for (uint32_t v : {0u, count, 0u, declared, 320u, 240u}) put32(out, v);
        for (int32_t v : {numerator, denominator, 0, tracks}) put32(out, uint32_t(v));
        for (int32_t i = 0; i < 3 * tracks; ++i) put32(out, 0);
        uint32_t offset = 44 + 12 * uint32_t(tracks) + 4 * (declared + 1);
        for (const Frame &f : frames) {
            put32(out, offset | (f.key ? 1u : 0u));
            offset += f.size;
        }
        put32(out, offset);
    }
};

// A Zarvel header with the given rate field and the frame size table (sizes
// with their flag bits as given).
struct ZarvelFile {
    ZarvelFile(char version, int32_t rate, std::vector<uint32_t> entries,
               std::optional<uint32_t> frameCount = {})
        : version(version), rate(rate), entries(std::move(entries)), frameCount(frameCount) {}

    char version = '4';
    int32_t rate = 100;
    std::vector<uint32_t> entries;
    std::optional<uint32_t> frameCount;

    void write(const std::filesystem::path &path) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write("ZRV", 3);
        out.put(version);
        put32(out, 0);
        put32(out, 0);
        put32(out, frameCount.value_or(uint32_t(entries.size())));
        put32(out, uint32_t(rate));
        for (int i = 0; i < 21; ++i) put32(out, 0);
        for (uint32_t e : entries) put32(out, e);
    }
};

// A folder of its own for one test, removed afterwards.
class TempFolder {
public:
    explicit TempFolder(const std::string &name)
        : path_(std::filesystem::temp_directory_path() /
                ("qel-analysis-" + std::to_string(::getpid()) + "-" + name)) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    std::filesystem::path operator/(const std::string &name) const { return path_ / name; }
    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace qel::analysis::testing
