// The built-in test clip: a drifting colour gradient with a fine fixed
// texture, a band of scrolling squares and a bouncing disc; the sound is two
// tones, one per side, with a slow swell and a click at every second.
#include "media/input/builtin_clip.h"

#include <cmath>

#include "media/input/name_text.h"
#include "media/input/video_input.h"

namespace qel::media::input {

namespace {

// Names accepted here begin with this prefix; anything after it must start with ':' and gives the
// size and then the seconds.
constexpr std::string_view kPrefix = "builtin:clip";

// The gradient plus the texture can leave 0..255, for example 250 + 7, so every channel is clamped
// before it is stored.
uint8_t clampByte(int v) {
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// A small fixed texture: a hash of the position, -8 to 7.
int texture(uint32_t x, uint32_t y) {
    // Multiplies each coordinate by a fixed odd constant, folds the high bits down, and keeps the
    // top four bits (0..15). Subtracting 8 gives -8..7, the same for a position on every frame.
    uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return int((h >> 28) & 15) - 8;
}

// 0 .. span .. 0 as t runs on.
uint32_t triangle(uint32_t t, uint32_t span) {
    // A span of 0 happens when the picture is too narrow for the disc to move; it pins the disc in
    // place and avoids taking a remainder by zero. For example, span 10 and t 13 give phase 13 and
    // a result of 20 - 13 = 7.
    if (span == 0) return 0;
    const uint32_t phase = t % (2 * span);
    return phase < span ? phase : 2 * span - phase;
}

class BuiltinInput : public VideoInput {
public:
    // No pixels are stored: originalBytes_ counts 3 bytes per pixel for every frame, so the
    // default clip counts 320 x 240 x 3 x 90 = 20,736,000.
    explicit BuiltinInput(const BuiltinClip &clip, const std::string &name) : clip_(clip) {
        name_ = name;
        width_ = clip.width;
        height_ = clip.height;
        frameCount_ = clip.frames();
        rate_ = {kBuiltinRate, 1};
        originalBytes_ = uint64_t(width_) * height_ * 3 * frameCount_;
    }
    bool readFrame(uint32_t index, Picture &picture, std::string &error) override {
        if (!hasFrame(index, error)) return false;
        // Each read recomputes the whole frame from its index, so frames can be read in any order.
        drawBuiltinFrame(clip_, index, picture);
        return true;
    }

private:
    BuiltinClip clip_;
};

}  // namespace

// The prefix must be followed by the end of the name or by ':', so "builtin:clipper" is not taken
// as a built-in clip.
bool isBuiltinClipName(const std::string &name) {
    return name.compare(0, kPrefix.size(), kPrefix) == 0 &&
           (name.size() == kPrefix.size() || name[kPrefix.size()] == ':');
}

bool parseBuiltinClip(const std::string &name, BuiltinClip &clip, std::string &error) {
    // The clip is reset first, so a bare "builtin:clip" keeps 320x240 and 3 seconds, and a name
    // without seconds keeps 3.
    clip = BuiltinClip{};
    std::string_view rest = std::string_view(name).substr(kPrefix.size());
    bool ok = true;
    if (!rest.empty()) {
        // Drops the ':' that must follow the prefix.
        rest.remove_prefix(1);
        const size_t colon = rest.find(':');
        ok = parseSizeText(rest.substr(0, colon), clip.width, clip.height);
        if (ok && colon != std::string_view::npos) {
            const std::string_view seconds = rest.substr(colon + 1);
            // Only plain digits are accepted, at most five of them, so stoul cannot throw here.
            // 99999 seconds is 2,999,970 frames, which still fits in 32 bits.
            ok = !seconds.empty() && seconds.size() <= 5 &&
                 seconds.find_first_not_of("0123456789") == std::string_view::npos;
            if (ok) clip.seconds = uint32_t(std::stoul(std::string(seconds)));
        }
    }
    // Zero seconds is refused because it would make a clip with no frames.
    if (!ok || clip.seconds == 0) {
        error = "'" + name + "': the built-in clip is named builtin:clip[:WIDTHxHEIGHT[:seconds]]";
        return false;
    }
    if (!pictureSizeAllowed(clip.width, clip.height, error)) {
        error = "'" + name + "': " + error;
        return false;
    }
    return true;
}

void drawBuiltinFrame(const BuiltinClip &clip, uint32_t frame, Picture &picture) {
    const uint32_t w = clip.width, h = clip.height;
    picture.resize(w, h);
    // The disc's centre stays at least one radius from each edge. At 320x240 the radius is 31, so
    // the centre runs from x 31 to 289 and back.
    const uint32_t radius = h / 8 + 1;
    const uint32_t discX = radius + triangle(frame * 5, w > 2 * radius ? w - 2 * radius : 0);
    const uint32_t discY = radius + triangle(frame * 3, h > 2 * radius ? h - 2 * radius : 0);
    // The scrolling squares fill the middle fifth of the height; they replace the gradient there,
    // and the disc is drawn over both.
    const uint32_t bandTop = h * 2 / 5, bandBottom = h * 3 / 5;
    for (uint32_t y = 0; y < h; y++) {
        uint8_t *p = picture.row(y);
        for (uint32_t x = 0; x < w; x++, p += 4) {
            // Blue runs across the picture and red along the diagonal, both shifted by the frame
            // number and wrapped by % 256 so that the colours cycle. Green depends only on y,
            // stays below 255 and needs no wrap.
            int b = int(x * 255 / w) + int(frame * 2), g = int(y * 255 / h);
            int r = int((x + y) * 200 / (w + h)) + int(frame);
            b %= 256;
            r %= 256;
            const int t = texture(x, y);
            b += t, g += t, r += t;
            if (y >= bandTop && y < bandBottom) {
                // The squares are 16 pixels on a side and the pattern moves 4 pixels per frame.
                const bool light = (((x + frame * 4) / 16) + ((y - bandTop) / 16)) % 2 == 0;
                b = g = r = light ? 220 : 40;
            }
            const int64_t dx = int64_t(x) - discX, dy = int64_t(y) - discY;
            if (dx * dx + dy * dy <= int64_t(radius) * radius) {
                b = 30;
                g = 200;
                r = 240;
            }
            // Bytes are stored in blue, green, red, alpha order, with alpha always opaque.
            p[0] = clampByte(b);
            p[1] = clampByte(g);
            p[2] = clampByte(r);
            p[3] = 255;
        }
    }
}

void builtinSample(uint64_t sample, float &left, float &right) {
    // The swell moves between 0.10 and 0.40 twice as slowly as once per second. It scales the 440
    // Hz left tone and the 660 Hz right tone.
    const double t = double(sample) / kBuiltinSampleRate;
    const double swell = 0.25 + 0.15 * std::sin(2 * M_PI * 0.5 * t);
    left = float(swell * std::sin(2 * M_PI * 440.0 * t));
    right = float(swell * std::sin(2 * M_PI * 660.0 * t));
    // The first 200 samples of each second carry a 2000 Hz click that decays with a 40-sample time
    // constant. Its peak of 0.5 plus a swell of at most 0.4 keeps each side within -1..1.
    const uint64_t intoSecond = sample % kBuiltinSampleRate;
    if (intoSecond < 200) {  // a short click at every second
        const float click =
            float(0.5 * std::exp(-double(intoSecond) / 40.0) * std::sin(2 * M_PI * 2000.0 * t));
        left += click;
        right += click;
    }
}

std::unique_ptr<VideoInput> openBuiltinClip(const std::string &text, std::string &error) {
    BuiltinClip clip;
    if (!parseBuiltinClip(text, clip, error)) return nullptr;
    // The input's name is the whole text it was opened with.
    return std::make_unique<BuiltinInput>(clip, text);
}

}  // namespace qel::media::input
