// Formatting and printing the progress line.
#include "progress.h"

#include <cstdio>

namespace qel::compressor {

// Inserts a comma every three digits, working from the right: "1234567" gets a comma at 4
// ("1234,567") and then at 1 ("1,234,567"). Values of three digits or fewer come back unchanged.
std::string groupedNumber(uint64_t value) {
    std::string digits = std::to_string(value);
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

std::string progressLine(uint32_t framesDone, uint32_t totalFrames, double elapsedSeconds,
                         uint64_t fileBytes, FrameRate outputRate) {
    char text[160];
    // A zero speed before any time has passed avoids dividing by zero, and it also makes the time
    // left show "--:--".
    const double fps = elapsedSeconds > 0 ? framesDone / elapsedSeconds : 0;
    // The playing time of the frames written so far, so the data rate is per second of output. For
    // example, 120 frames at 24000/1001 is about 5.0 s.
    const double seconds = double(framesDone) * outputRate.den / outputRate.num;
    const uint64_t rate = seconds > 0 ? uint64_t(double(fileBytes) / seconds) : 0;
    std::string left = "--:--";
    // framesDone <= totalFrames keeps the unsigned subtraction below from wrapping.
    if (fps > 0 && framesDone <= totalFrames) {
        // Rounds to the nearest second: 180 frames left at 24.5 fps is 7.35 s, shown as "0:07".
        const auto remaining = uint64_t((totalFrames - framesDone) / fps + 0.5);
        std::snprintf(text, sizeof text, "%llu:%02llu", (unsigned long long)(remaining / 60),
                      (unsigned long long)(remaining % 60));
        left = text;
    }
    std::snprintf(text, sizeof text, "frame %u/%u, %.1f fps, %s bytes/s, %s left", framesDone,
                  totalFrames, fps, groupedNumber(rate).c_str(), left.c_str());
    return text;
}

Progress::Progress(bool show, uint32_t totalFrames, FrameRate outputRate)
    : show_(show),
      total_(totalFrames),
      rate_(outputRate),
      start_(std::chrono::steady_clock::now()),
      lastPrint_(start_) {}

double Progress::elapsedSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Progress::update(uint32_t framesDone, uint64_t fileBytes) {
    if (!show_) return;
    const auto now = std::chrono::steady_clock::now();
    // After the first print, updates closer together than 250 ms are dropped. Once framesDone
    // reaches the total, the line is always printed, so the final count shows.
    if (printed_ && now - lastPrint_ < std::chrono::milliseconds(250) && framesDone < total_)
        return;
    lastPrint_ = now;
    const std::string line = progressLine(framesDone, total_, elapsedSeconds(), fileBytes, rate_);
    // "\r" returns to the start of the line. The padding of spaces covers any characters left over
    // from a longer earlier line.
    std::fprintf(stderr, "\r%s%*s", line.c_str(),
                 int(width_ > line.size() ? width_ - line.size() : 0), "");
    std::fflush(stderr);
    width_ = line.size();
    printed_ = true;
}

void Progress::finish() {
    if (!printed_) return;
    // Blanks the whole width and returns to column 0, so later output starts on a clean line.
    // Clearing printed_ makes a second call do nothing.
    std::fprintf(stderr, "\r%*s\r", int(width_), "");
    std::fflush(stderr);
    printed_ = false;
}

}  // namespace qel::compressor
