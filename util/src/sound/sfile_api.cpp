// The sound input family.
#include <new>

#include "qelutil_sound.h"
#include "qelutil_status.h"
#include "qelutil_switches.h"
#include "sound/sound_source.h"

using qel::sound::SoundSource;

namespace {

// reader holds the SoundSource that SFileOpen created.
SoundSource *sourceOf(SFileHandle *handle) {
    return handle ? static_cast<SoundSource *>(handle->reader) : nullptr;
}

// Copies the source's state into the handle's public fields. It runs after every call that can
// change them, so position and endOfData stay current.
void describe(SFileHandle &handle, const SoundSource &source) {
    handle.sampleRate = source.rate();
    handle.bits = source.bits();
    handle.channels = source.channels();
    handle.frameBytes = source.frameBytes();
    handle.length = source.length();
    handle.position = source.position();
    handle.endOfData = source.atEnd() ? 1 : 0;
}

// The mixer's "treat as non-sound" choice: data at the /D rate in bytes per
// second (11025 when it is absent).
constexpr int32_t kNonSound = 5;
constexpr int32_t kNonSoundDefaultRate = 11025;

}  // namespace

extern "C" {

QEL_EXPORT SFileHandle *QEL_CALL SFileOpen(const char *name, int32_t s1, int32_t s2, int32_t s3,
                                           int32_t s4, int32_t s5, int32_t s6, int32_t s7,
                                           int32_t s8, int32_t s9) {
    qel::sound::SoundParameters parameters;
    std::string error;
    const int32_t values[9] = {s1, s2, s3, s4, s5, s6, s7, s8, s9};
    // The nothrow allocations turn running out of memory into a message and nullptr. The
    // unique_ptr frees the source on every failure path until release hands it to the handle.
    auto source = std::unique_ptr<SoundSource>(new (std::nothrow) SoundSource);
    auto *handle = new (std::nothrow) SFileHandle{};
    if (!source || !handle) {
        delete handle;
        StatusMessage("Error: ran out of memory!", 1);
        return nullptr;
    }
    if (!name || !*name) error = "Error: no sound file named.";
    // The checks short-circuit: the parameters are read only when a name is given, and the file is
    // opened only when the parameters are accepted.
    if (error.empty() && qel::sound::readParameters(values, parameters, error) &&
        source->open(name, parameters, error)) {
        handle->reader = source.release();
        describe(*handle, *static_cast<SoundSource *>(handle->reader));
        return handle;
    }
    delete handle;
    StatusMessage(error.c_str(), 1);
    return nullptr;
}

QEL_EXPORT uint32_t QEL_CALL SFileGet(SFileHandle *handle, void *buffer, uint32_t bytes) {
    SoundSource *source = sourceOf(handle);
    if (!source || !buffer) return 0;
    const uint32_t got = source->read(static_cast<uint8_t *>(buffer), bytes);
    describe(*handle, *source);
    return got;
}

QEL_EXPORT void QEL_CALL SFileReset(SFileHandle *handle) {
    SoundSource *source = sourceOf(handle);
    if (!source) return;
    source->reset();
    describe(*handle, *source);
}

QEL_EXPORT void QEL_CALL SFileClose(SFileHandle *handle) {
    if (!handle) return;
    // The source is deleted before the handle that points to it.
    delete sourceOf(handle);
    delete handle;
}

QEL_EXPORT void QEL_CALL SFileCommandLine(char *commandLine, int32_t *s1, int32_t *s2, int32_t *s3,
                                          int32_t *s4, int32_t *s5, int32_t *s6, int32_t *s7,
                                          int32_t *s8, int32_t *s9) {
    if (!commandLine) return;
    const struct {
        char letter;
        int32_t *value;
    } switches[] = {{'R', s1}, {'B', s2}, {'C', s3}, {'D', s4}, {'S', s5},
                    {'E', s6}, {'U', s7}, {'K', s8}, {'Y', s9}};
    // Pointers that are null are skipped. Each of the others gets its switch's number, with 0
    // passed as the default.
    for (const auto &s : switches)
        if (s.value) *s.value = GetSwitchNum(commandLine, s.letter, 0);
    // For example, /Y5 /D22050 sets the /U value to 8 * 22050 = 176400 and clears /Y to 0.
    if (s9 && *s9 == kNonSound && s7) {
        const int32_t rate = s4 && *s4 != 0 ? *s4 : kNonSoundDefaultRate;
        *s7 = rate <= INT32_MAX / 8 ? 8 * rate : INT32_MAX;  // out of range: refused when opened
        *s9 = 0;
    }
}

}  // extern "C"
