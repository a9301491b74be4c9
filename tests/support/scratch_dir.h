// A fresh folder for one test's files under the build folder, removed with
// everything in it when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace qel::test {

class ScratchDir {
public:
    ScratchDir() {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::path base = std::filesystem::path(QEL_BINARY_DIR) / "test-scratch";
        std::filesystem::create_directories(base);
        std::string name = info ? info->name() : "test";
        for (char &c : name)
            if (c == '/') c = '_';  // parameterised tests are named "Case/0"
        const std::string pattern = (base / (name + "-XXXXXX")).string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = buffer.data();
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    std::string path(const std::string &name) const { return (dir_ / name).string(); }

    // A valid path of exactly `length` characters naming the file "f" in this
    // folder: "./" steps and doubled separators make up the length.
    std::string pathOfLength(size_t length) const {
        const std::string prefix = dir_.string() + "/";
        std::string steps;
        while (prefix.size() + steps.size() + 3 <= length) steps += "./";
        std::string p = prefix + steps + "f";
        p.insert(prefix.size(), length - p.size(), '/');
        return p;
    }
    const std::filesystem::path &dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

inline std::vector<uint8_t> readBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}  // namespace qel::test
