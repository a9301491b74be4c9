// What every failed job must leave behind: the previous output byte for
// byte, no temporary file, and nothing else in the folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "qelfile_testing.h"
#include "support/scratch_dir.h"

namespace reliability {

using qel::file::testing::Operation;

// Clears every fault when it goes, also when a check fails early.
struct FaultsCleared {
    FaultsCleared() { qel::file::testing::clearFaults(); }
    ~FaultsCleared() { qel::file::testing::clearFaults(); }
};

// The names in a folder, sorted.
inline std::vector<std::string> namesIn(const std::filesystem::path &dir) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The output holds exactly `previous`, and the folder exactly `names`.
inline void expectUntouched(const std::string &output, const std::vector<uint8_t> &previous,
                            const std::filesystem::path &dir,
                            const std::vector<std::string> &names) {
    EXPECT_TRUE(qel::test::readBytes(output) == previous) << "the previous output changed";
    EXPECT_FALSE(std::filesystem::exists(output + ".tmp")) << "the temporary file stayed";
    EXPECT_EQ(namesIn(dir), names);
}

// Which step of a job made each operating-system write: entry n names the
// step of write call n.
using WriteSteps = std::vector<std::string>;

}  // namespace reliability
