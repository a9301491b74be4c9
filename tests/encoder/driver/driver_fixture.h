// Sessions opened by TaviMake and fed a generated clip, with what the
// callback heard and a copy of every frame the encoder reconstructed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/reconstruction_observer.h"
#include "tavimake.h"

namespace tavi::driver_test {

// A clip picture of width x height pixels (blue, green, red, alpha bytes,
// rows 4 x width apart): a gradient, a textured band and a square that move
// from frame to frame, alpha varying across the picture.
std::vector<uint8_t> clipPicture(uint32_t width, uint32_t height, uint32_t frame);

// An audio source: a 16-bit tone, channels interleaved.
uint32_t QEL_CALL toneSource(void *context, void *userData, void *buffer, uint32_t bytesWanted);
TaviAudioParams toneTrack(uint32_t id, uint32_t sampleRate, uint32_t channels);

struct SessionArgs {
    uint32_t width = 48;  // the host's picture
    uint32_t height = 32;
    uint32_t totalFrames = 5;
    uint32_t keyInterval = 0;
    uint32_t flags = 0;
    uint32_t rateNum = 25;
    uint32_t rateDen = 1;
    uint32_t previewFrames = 2;
    std::vector<TaviAudioParams> tracks;
};

struct Status {
    std::string text;
    int32_t frame;           // statusFrame
    uint32_t framesWritten;  // at the time
    uint32_t framesPut;      // TaviMakePutVideo calls made before
};

struct Reconstruction {
    uint32_t frame;
    bool key;
    std::vector<uint8_t> planes[4];  // empty for planes the file does not carry
    uint32_t widths[4], heights[4];
};

class DriverSession {
public:
    DriverSession(const std::string &output, const SessionArgs &args);
    ~DriverSession();  // throws the file away if it is still open
    DriverSession(const DriverSession &) = delete;
    DriverSession &operator=(const DriverSession &) = delete;

    bool opened() const { return session_ != nullptr; }
    TaviMakeSession *operator->() { return session_; }
    TaviMakeSession &operator*() { return *session_; }

    // Submits the next clip picture.
    void put(uint32_t rate, uint32_t peak, uint32_t key = 0);
    void putPicture(const std::vector<uint8_t> &pixels, uint32_t rate, uint32_t peak,
                    uint32_t key = 0);
    uint32_t close(uint32_t discard = 0);

    // "Compressing" statuses of the frame driver (the plane encoder's stage
    // texts are left out), and kind-2 texts.
    std::vector<Status> statuses;
    std::vector<std::string> errors;
    // The callback answers nonzero (cancel) to "Compressing" of this frame.
    int64_t cancelAtFrame = -1;
    std::vector<Reconstruction> reconstructions;
    uint32_t framesPut = 0;

private:
    static uint32_t QEL_CALL callback(uint32_t kind, void *session, const char *text);
    static void observe(void *context, const TaviMakeSession &session,
                        const ReconstructedFrame &frame);

    SessionArgs args_;
    TaviMakeSession *session_ = nullptr;
    ObserverSlot previousObserver_;
};

// Checks the file against itself and against what the encoder made: the
// header, track tables and index agree with the records, which follow the
// index without gaps; every audio packet fits its track; frame 0 carries at
// least 0.75 s of each track; and each frame's planes decode with the plane
// reader to exactly the reconstruction the encoder reported, with the key
// flags it reported.
void expectFileAgreesWithEncoder(const std::string &path, const std::vector<Reconstruction> &recon);

}  // namespace tavi::driver_test
