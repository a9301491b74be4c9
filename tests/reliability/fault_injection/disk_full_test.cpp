// A real full disk: a small tmpfs mounted for the test (needs root), or else
// a limit on the size of files (RLIMIT_FSIZE, with SIGXFSZ ignored). The
// encoder and the mixer fail, throw their temporary files away and keep an
// older output that lies on the same disk.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "fault_fixture.h"
#include "mix/mix_texts.h"
#include "small_clip.h"
#include "tavimake.h"

namespace reliability {
namespace {

using qel::test::readBytes;
using qel::test::ScratchDir;

constexpr uint64_t kRoom = 24 * 1024;  // bytes the small disk holds

// A clip far larger than the room, and an older output that fits it.
ClipSpec largeClip() {
    ClipSpec clip;
    clip.width = 96;
    clip.height = 64;
    clip.frames = 30;
    clip.rate = 3000;
    clip.peak = 6000;
    return clip;
}

// Encodes and mixes into `disk`, where an older output lies; `input` is the
// mixer's input, elsewhere.
void fillTheDisk(const std::filesystem::path &disk, const std::string &input) {
    const std::string output = (disk / "clip.tav").string();
    ClipSpec older;
    older.frames = 3;
    older.seed = 5;
    ASSERT_GT(encodeClip(older, output).size, 0u);
    const std::vector<uint8_t> previous = readBytes(output);
    {
        SCOPED_TRACE("encoder");
        const EncodeOutcome outcome = encodeClip(largeClip(), output);
        EXPECT_TRUE(outcome.opened);
        EXPECT_EQ(outcome.size, 0u);
        expectUntouched(output, previous, disk, {"clip.tav"});
    }
    {
        SCOPED_TRACE("mixer");
        ErrorTexts texts;
        ToneState tone;
        TaviAudioParams track{3, 22050, 16, 2, 4, &tone, toneAudio};
        EXPECT_EQ(TaviMix(input.c_str(), output.c_str(), 0, 0, 0, 1, &track, ErrorTexts::callback),
                  0u);
        EXPECT_EQ(texts.texts(), std::vector<std::string>{tavi::mix::kWriteFailedText});
        expectUntouched(output, previous, disk, {"clip.tav"});
    }
}

TEST(DiskFull, OnASmallTmpfsTheEncoderAndMixerKeepTheOlderOutput) {
    ScratchDir dir;
    const std::string input = dir.path("in.tav");
    ASSERT_GT(encodeClip(largeClip(), input).size, kRoom);
    const std::filesystem::path disk = dir.path("disk");
    std::filesystem::create_directory(disk);
    const std::string options = "size=" + std::to_string(kRoom) + ",mode=0700";
    if (mount("tmpfs", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        GTEST_SKIP() << "no small tmpfs here (mount: " << std::strerror(errno)
                     << "); the file size limit test stands in";
    struct Unmount {
        const std::filesystem::path &disk;
        ~Unmount() { EXPECT_EQ(umount2(disk.c_str(), MNT_DETACH), 0) << std::strerror(errno); }
    } unmount{disk};
    fillTheDisk(disk, input);
}

TEST(DiskFull, UnderAFileSizeLimitTheEncoderAndMixerKeepTheOlderOutput) {
    ScratchDir dir;
    const std::string input = dir.path("in.tav");
    ASSERT_GT(encodeClip(largeClip(), input).size, kRoom);
    const std::filesystem::path disk = dir.path("disk");
    std::filesystem::create_directory(disk);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < kRoom)
        GTEST_SKIP() << "the hard file size limit is below the test's";
    // Writes past the limit fail (instead of ending the process) until the
    // limit is lifted again.
    struct Limit {
        rlimit saved;
        void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        ~Limit() {
            EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
            std::signal(SIGXFSZ, handler);
        }
    } limit{saved};
    rlimit limited = saved;
    limited.rlim_cur = kRoom;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0) << std::strerror(errno);
    fillTheDisk(disk, input);
}

}  // namespace
}  // namespace reliability
