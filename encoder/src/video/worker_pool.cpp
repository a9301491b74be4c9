#include "video/worker_pool.h"

#include <algorithm>
#include <cstdlib>

namespace tavi::video {

WorkerPool::WorkerPool(uint32_t threads) : threads_(std::clamp<uint32_t>(threads, 1, kMaxThreads)) {
    workers_.reserve(threads_ - 1);
    for (uint32_t i = 1; i < threads_; ++i) workers_.emplace_back([this] { workerLoop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread &t : workers_) t.join();
}

void WorkerPool::run(uint32_t count, const std::function<void(uint32_t)> &task) {
    if (count == 0) return;
    if (workers_.empty() || count == 1) {
        for (uint32_t i = 0; i < count; ++i) task(i);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task_ = &task;
        count_ = count;
        next_ = 0;
        unfinished_ = count;
        ++generation_;
    }
    wake_.notify_all();
    drain();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return unfinished_ == 0; });
    task_ = nullptr;
}

// Takes indices of the current job until none is left.
void WorkerPool::drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (task_ != nullptr && next_ < count_) {
        const uint32_t i = next_++;
        const std::function<void(uint32_t)> &task = *task_;
        lock.unlock();
        task(i);
        lock.lock();
        if (--unfinished_ == 0) done_.notify_all();
    }
}

void WorkerPool::workerLoop() {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
        }
        drain();
    }
}

uint32_t defaultThreadCount() {
    if (const char *text = std::getenv("TAVI_THREADS")) {
        char *end = nullptr;
        const unsigned long n = std::strtoul(text, &end, 10);
        if (end != text && *end == '\0' && n >= 1 && n <= kMaxThreads)
            return static_cast<uint32_t>(n);
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<uint32_t>(cores == 0 ? 1 : cores, 1, kMaxThreads);
}

}  // namespace tavi::video
