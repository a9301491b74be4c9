// Whole-file operations: time stamps, erasing and renaming.
#include "file_internal.h"
#include "os_file.h"
#include "qelfile_replace.h"

using namespace qel::file;

namespace {

// File times count 100-nanosecond units since 1601-01-01 UTC; the handle's
// time functions carry their high 32 bits.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksFrom1601To1970 = 116'444'736'000'000'000;

uint32_t highTicks(const timespec &time) {
    // Seconds stay far inside 64-bit range for any time a file system holds.
    const __int128 ticks = static_cast<__int128>(time.tv_sec) * kTicksPerSecond +
                           time.tv_nsec / 100 + kTicksFrom1601To1970;
    if (ticks < 0) return 0;
    const __int128 high = ticks >> 32;
    return high > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(high);
}

timespec fromHighTicks(uint32_t value) {
    const int64_t unixTicks = (static_cast<int64_t>(value) << 32) - kTicksFrom1601To1970;
    int64_t seconds = unixTicks / kTicksPerSecond;
    int64_t rest = unixTicks % kTicksPerSecond;
    if (rest < 0) {  // round toward the past for times before 1970
        rest += kTicksPerSecond;
        seconds--;
    }
    timespec time{};
    time.tv_sec = static_cast<time_t>(seconds);
    time.tv_nsec = static_cast<long>(rest * 100);
    return time;
}

uint32_t outcomeCode(os::Outcome outcome) {
    switch (outcome) {
        case os::Outcome::Done:
            return 0;
        case os::Outcome::NotFound:
            return 1;
        case os::Outcome::Failed:
        case os::Outcome::Occupied:
            break;
    }
    return 2;
}

}  // namespace

extern "C" {

QEL_EXPORT uint32_t QEL_CALL QELFileGetTime(QELFileHandle *file) {
    if (!isOpen(file)) return 0;
    timespec time{};
    return os::lastWriteTime(file->osHandle, time) ? highTicks(time) : 0;
}

// There is no creation time to set here; last access and last write are set.
QEL_EXPORT void QEL_CALL QELFileSetTime(QELFileHandle *file, uint32_t value) {
    if (!isOpen(file)) return;
    QELFileFlush(file);
    os::setTimes(file->osHandle, fromHighTicks(value));
}

QEL_EXPORT uint32_t QEL_CALL QELFileErase(const char *name) {
    return name ? outcomeCode(os::erase(name)) : 2;
}

QEL_EXPORT uint32_t QEL_CALL QELFileRename(const char *newName, const char *existingName) {
    if (!newName || !existingName) return 2;
    return outcomeCode(os::rename(existingName, newName));
}

}  // extern "C"

namespace qel::file {

ReplaceResult replaceFile(const char *existingName, const char *newName) {
    if (!existingName || !newName) return ReplaceResult::Failed;
    switch (os::replace(existingName, newName)) {
        case os::Outcome::Done:
            return ReplaceResult::Done;
        case os::Outcome::NotFound:
            return ReplaceResult::NotFound;
        case os::Outcome::Occupied:
            return ReplaceResult::Occupied;
        case os::Outcome::Failed:
            break;
    }
    return ReplaceResult::Failed;
}

}  // namespace qel::file
