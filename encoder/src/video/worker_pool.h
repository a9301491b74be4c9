// A small pool of worker threads for the plane encoder's independent work
// (the candidate lists of single blocks). One pool belongs to one session;
// it starts its threads on first use and joins them when destroyed. What a
// task computes must not depend on which thread runs it or when: results go
// to places owned by the task's index, so the output is the same for every
// thread count.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tavi::video {

class WorkerPool {
public:
    // threads: how many threads work on a job, the calling thread included
    // (at least 1; 1 runs everything on the caller).
    explicit WorkerPool(uint32_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    uint32_t threads() const { return threads_; }

    // Calls task(i) once for every i in [0, count), spread over the threads;
    // returns when all calls are done. Calls with small i tend to start
    // first. Not reentrant: a task must not call run.
    void run(uint32_t count, const std::function<void(uint32_t)> &task);

private:
    void workerLoop();
    void drain();

    const uint32_t threads_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(uint32_t)> *task_ = nullptr;
    uint32_t count_ = 0;
    uint32_t next_ = 0;        // next index to hand out
    uint32_t unfinished_ = 0;  // indices handed out or waiting
    uint64_t generation_ = 0;  // bumped for each job
    bool stopping_ = false;
};

// The number of threads a session uses when its host chose none: the
// environment variable TAVI_THREADS (1 to 64) when it is set, else every
// core the system reports.
uint32_t defaultThreadCount();

// The largest thread count a session takes.
inline constexpr uint32_t kMaxThreads = 64;

}  // namespace tavi::video
