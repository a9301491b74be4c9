// TaviMake: opens an encoding session and its file.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "audio/audio_track.h"
#include "container/session_header.h"
#include "session/session_internal.h"
#include "session/session_params.h"
#include "session/session_texts.h"

namespace tavi {
namespace {

constexpr int32_t kWriterBufferBytes = 0x20000;
constexpr uint32_t kLongestOutputName = QEL_PATH_MAX - 1 - 4;  // room for ".tmp"

constexpr uint64_t roundUp8(uint64_t n) {
    return (n + 7) & ~uint64_t{7};
}

// a x b, or all ones when the product does not fit 64 bits (the allocator
// refuses that size).
uint64_t product(uint64_t a, uint64_t b) {
    uint64_t result = 0;
    return __builtin_mul_overflow(a, b, &result) ? UINT64_MAX : result;
}

template <typename... Args>
std::string format(const char *pattern, Args... args) {
    // snprintf cuts messages to 255 characters and always ends the text.
    char text[256];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

// Why no file can be written for these arguments; empty when they are usable.
std::string argumentProblem(const char *outputName, uint32_t width, uint32_t height,
                            uint32_t scaleMode, uint32_t frameRateNum, uint32_t frameRateDen,
                            uint32_t trackCount, const TaviAudioParams *tracks) {
    if (!outputName) return "No output file name was given.";
    if (std::strlen(outputName) > kLongestOutputName)
        return format("The output file name is too long: at most %u characters fit.",
                      kLongestOutputName);
    // Only 0/0 is refused. 0/n and n/0 pass, and reduceFrameRate makes them 0/1 and 1/0.
    if (frameRateNum == 0 && frameRateDen == 0) return "The frame rate 0/0 is invalid.";
    uint32_t storedWidth = width, storedHeight = height;
    scaledSize(scaleMode, storedWidth, storedHeight);
    // Example: 1x100 with scaling mode 3 halves the width to 0, so the call is refused before any
    // file is created.
    if (storedWidth == 0 || storedHeight == 0)
        return format("The picture size %ux%u with scaling mode %u leaves no picture to store.",
                      width, height, scaleMode);
    if (trackCount > 0 && !tracks) return "The audio track parameters are missing.";
    for (uint32_t i = 0; i < trackCount; i++) {
        const TaviAudioParams &t = tracks[i];
        if (t.sampleRate == 0 || t.sampleRate > 65535)
            return format(
                "Audio track %u: the sample rate of %u Hz is out of range; Tavi files hold "
                "1 to 65535 Hz.",
                i + 1, t.sampleRate);
        if (t.channels != 1 && t.channels != 2)
            return format("Audio track %u: %u channels; Tavi files hold 1 or 2.", i + 1,
                          t.channels);
        if (!t.readAudio) return format("Audio track %u has no audio source.", i + 1);
    }
    return {};
}

// The whole session lies in one block: the record, then these buffers in
// this order.
void reserveSessionBuffers(TaviMakeSession &s, uint64_t storedWidth, uint64_t storedHeight) {
    // Y planes are padded to multiples of 8, and chroma planes are half size rounded up and then
    // padded. A 100x60 picture gives Y 104x64 and chroma 56x32.
    const uint64_t yWidth = roundUp8(storedWidth), yHeight = roundUp8(storedHeight);
    const uint64_t cWidth = roundUp8((storedWidth + 1) / 2);
    const uint64_t cHeight = roundUp8((storedHeight + 1) / 2);
    // product saturates, so a huge picture size makes a reservation the allocator refuses instead
    // of a small wrapped one.
    const uint64_t ySize = product(yWidth, yHeight), cSize = product(cWidth, cHeight);
    const uint64_t rgbaSize = product(product(storedWidth, storedHeight), 4);
    const uint64_t indexBytes = (uint64_t{s.totalFrames} + 1) * 4;
    reserveBuffer(s.frameOffsets, indexBytes);
    reserveBuffer(s.frameErrors, indexBytes);
    // Each queue slot gets all four planes, alpha included even when the file has no alpha plane.
    for (uint32_t slot = 0; slot < s.previewFrames; slot++) {
        reserveBuffer(s.yQueue[slot], ySize);
        reserveBuffer(s.crQueue[slot], cSize);
        reserveBuffer(s.cbQueue[slot], cSize);
        reserveBuffer(s.alphaQueue[slot], ySize);
    }
    reserveBuffer(s.prevY, ySize);
    reserveBuffer(s.prevCr, cSize);
    reserveBuffer(s.prevCb, cSize);
    reserveBuffer(s.prevAlpha, ySize);
    // Two reconstruction sets are reserved; reportReconstruction picks one by the low bit of
    // reconIndex.
    for (int pair = 0; pair < 2; pair++) {
        reserveBuffer(s.yRecon[pair], ySize);
        reserveBuffer(s.crRecon[pair], cSize);
        reserveBuffer(s.cbRecon[pair], cSize);
        reserveBuffer(s.alphaRecon[pair], ySize);
    }
    reserveBuffer(s.yOut, planeOutputCapacity(ySize));
    reserveBuffer(s.crOut, planeOutputCapacity(cSize));
    reserveBuffer(s.cbOut, planeOutputCapacity(cSize));
    reserveBuffer(s.alphaOut, planeOutputCapacity(ySize));
    reserveBuffer(s.rgbaScratch[0], rgbaSize);
    reserveBuffer(s.rgbaScratch[1], rgbaSize);
    reserveBuffer(s.audioTracks, uint64_t{s.audioTrackCount} * sizeof(TaviAudioTrack));
}

bool setUpTracks(TaviMakeSession &s, const TaviAudioParams *params) {
    for (uint32_t i = 0; i < s.audioTrackCount; i++) {
        if (!setupAudioTrack(s.audioTracks[i], params[i], s.totalFrames, s.frameRateNum,
                             s.frameRateDen)) {
            // On failure, the tracks set up so far and the failing one (j up to and including i)
            // are released.
            for (uint32_t j = 0; j <= i; j++) releaseAudioTrack(s.audioTracks[j]);
            return false;
        }
    }
    return true;
}

void discardFile(QELFileHandle *writer, const char *name) {
    QELFileClose(writer);
    QELFileErase(name);
}

}  // namespace
}  // namespace tavi

using namespace tavi;

extern "C" QEL_EXPORT TaviMakeSession *QEL_CALL
TaviMake(const char *outputName, int32_t inputPitch, uint32_t width, uint32_t height,
         uint32_t totalFrames, uint32_t keyInterval, uint32_t flags, uint32_t frameRateNum,
         uint32_t frameRateDen, uint32_t audioTrackCount, const TaviAudioParams *audioTrackParams,
         uint32_t previewFrames, TaviMakeCallback callback) {
    // The session is first filled in a temporary heap record, which the unique_ptr frees on every
    // return. Only once all buffers are reserved is it copied into the single block.
    auto prepared = std::make_unique<TaviMakeSession>();
    TaviMakeSession &s = *prepared;
    s.callback = callback;

    const VideoFormat video = splitFlags(flags);
    const std::string problem =
        argumentProblem(outputName, width, height, video.scaleMode, frameRateNum, frameRateDen,
                        audioTrackCount, audioTrackParams);
    if (!problem.empty()) {
        // The callback gets the temporary record, which is freed right after, so it must not keep
        // the pointer.
        reportError(callback, &s, problem.c_str());
        return nullptr;
    }
    // The temporary file is created before the buffers are reserved, so every later failure has to
    // close and erase it again.
    std::snprintf(s.tempName, sizeof s.tempName, "%s.tmp", outputName);
    std::snprintf(s.outputName, sizeof s.outputName, "%s", outputName);

    s.writer = QELFileCreateWithRead(kWriterBufferBytes, s.tempName);
    if (!s.writer) {
        reportError(callback, &s, kCreateFailedText);
        return nullptr;
    }

    // From here on, width and height are the stored size, so the session fields and the
    // reservations see the scaled picture.
    scaledSize(video.scaleMode, width, height);
    reduceFrameRate(frameRateNum, frameRateDen);
    s.width = width;
    s.height = height;
    s.yWidth = static_cast<uint32_t>(roundUp8(width));
    s.yHeight = static_cast<uint32_t>(roundUp8(height));
    s.cWidth = static_cast<uint32_t>(roundUp8((uint64_t{width} + 1) / 2));
    s.cHeight = static_cast<uint32_t>(roundUp8((uint64_t{height} + 1) / 2));
    s.frameRateNum = frameRateNum;
    s.frameRateDen = frameRateDen;
    s.inputPitch = inputPitch;
    s.audioTrackCount = audioTrackCount;
    s.totalFrames = totalFrames;
    s.keyInterval = keyInterval;
    s.scaleMode = video.scaleMode;
    s.videoFlags = video.videoFlags;
    s.previewFrames = clampPreviewFrames(previewFrames);

    reserveSessionBuffers(s, width, height);
    // The session record is the head of the block, so this pointer is both the session and the
    // block that qelfree releases.
    auto *session = static_cast<TaviMakeSession *>(allocateReserved(sizeof(TaviMakeSession)));
    if (!session) {
        reportError(callback, nullptr, kOutOfMemoryText);
        discardFile(s.writer, s.tempName);
        return nullptr;
    }
    // The copy also carries the buffer pointers that allocateReserved wrote into the temporary
    // record's fields, since reserveBuffer was given their addresses there.
    std::memcpy(static_cast<void *>(session), &s, sizeof s);
    std::memset(session->audioTracks, 0, sizeof(TaviAudioTrack) * audioTrackCount);
    std::memset(session->frameOffsets, 0, (uint64_t{totalFrames} + 1) * 4);
    std::memset(session->frameErrors, 0, (uint64_t{totalFrames} + 1) * 4);
    // The cursors must point into the block's copy of the queues, not into the temporary record.
    session->rateCursor = session->queueRate;
    session->peakCursor = session->queuePeak;
    session->keyCursor = session->queueKey;
    session->queuedCount = 0;
    session->keyCountdown = static_cast<int32_t>(keyInterval);

    // A track that fails has already released the earlier ones; here the file and the block are
    // thrown away.
    if (!setUpTracks(*session, audioTrackParams)) {
        reportError(callback, nullptr, kOutOfMemoryText);
        discardFile(session->writer, session->tempName);
        qelfree(session);
        return nullptr;
    }
    {
        // The header is written under the writer lock like every other write. A failed write only
        // sets errorFlag, and TaviMakeClose later erases the file for it.
        WriterLock lock(*session);
        container::writeSessionHeader(*session);
        if (session->writer->writeError) session->errorFlag = 1;
    }
    initPlaneStats(session->planeStats);
    return session;
}
