// Reading ahead of the decoder: the file's bytes are read into the system's
// cache up to the read-ahead size (/e) beyond the point playback has
// reached, by a reading thread or, with /k, a piece at a time on the
// playing thread. /p reads the whole file at open, and opening fills the
// read-ahead unless /g says not to. The decoder then finds its data in
// memory.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qel::player {

class FilePrefetch {
public:
    FilePrefetch() = default;
    ~FilePrefetch();
    FilePrefetch(const FilePrefetch &) = delete;
    FilePrefetch &operator=(const FilePrefetch &) = delete;

    // Starts reading name (a thread when threaded); false when it can't be
    // opened, which only means nothing is read ahead.
    bool open(const std::string &name, uint64_t readAhead, bool threaded);
    // Reads up to offset now (the read-ahead at open, or the whole file).
    void readUpTo(uint64_t offset);
    // Playback has reached offset: reading may go on to offset + read-ahead.
    void reached(uint64_t offset);
    // Without a thread: reads one piece when behind.
    void pump();
    uint64_t bytesRead();
    void close();

private:
    bool readPiece(std::unique_lock<std::mutex> &guard, uint64_t target);
    void run();

    int fd_ = -1;
    uint64_t size_ = 0;
    uint64_t readAhead_ = 0;
    std::mutex lock_;
    std::condition_variable wake_;
    std::thread thread_;
    uint64_t position_ = 0;
    uint64_t reached_ = 0;
    bool quit_ = false;
    std::vector<char> scratch_;
};

}  // namespace qel::player
