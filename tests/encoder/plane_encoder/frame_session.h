// A session record with just what the plane encoder uses: the sizes and
// flags, queue slots, reconstruction pairs, output buffers, cost models and
// a callback that records the status texts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tavimake.h"

namespace plane_encoder_test {

struct Status {
    std::string text;
    int32_t frame;
};

class FrameSession {
public:
    // width x height pixels (rounded up to whole blocks as TaviMake does);
    // flags TAVI_FLAG_GRAYSCALE, TAVI_FLAG_ALPHA.
    FrameSession(uint32_t width, uint32_t height, uint32_t flags);

    TaviMakeSession &session() { return owned_->session; }
    bool hasPlane(int plane) const;
    uint32_t planeWidth(int plane) const;
    uint32_t planeHeight(int plane) const;
    uint8_t *source(int plane, uint32_t slot = 0);
    uint8_t *out(int plane);
    // The reconstruction of the last frame coded (the next reference).
    const uint8_t *lastRecon(int plane);

    // Fills slot 0 with frame t of a moving scene and the key flag.
    void putFrame(int t, bool key);

    struct Result {
        uint32_t ok;
        uint32_t sizes[4];
        uint32_t errors[4];
    };
    // Updates the estimates as the frame driver does, then codes slot 0.
    Result encode(uint32_t budget);

    // Status texts seen by the callback; answer is what it returns.
    std::vector<Status> statuses;
    uint32_t answer = 0;

    // The session with a way back to its FrameSession for the callback.
    struct Owned {
        TaviMakeSession session{};
        FrameSession *owner = nullptr;
    };

private:
    std::unique_ptr<Owned> owned_;
    TaviMakeSession *session_;
    std::vector<std::vector<uint8_t>> buffers_;
};

// Decodes every present plane of the last frame coded with the plane
// reader and checks that it is exactly the reconstruction; previous holds
// each plane's decoded previous frame and receives the new one.
void expectDecodesToReconstruction(FrameSession &f, const FrameSession::Result &r, bool key,
                                   std::vector<uint8_t> (&previous)[4]);

}  // namespace plane_encoder_test
