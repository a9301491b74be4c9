// A small pool of worker threads for the plane encoder's independent work
// (the candidate lists of single blocks). One pool belongs to one session;
// it starts its threads on first use and joins them when destroyed. What a
// task computes must not depend on which thread runs it or when: results go
// to places owned by the task's index, so the output is the same for every
// thread count.
#pragma once

#include <atomic>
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
    using Task = std::function<void(uint32_t)>;

    void workerLoop();
    // Takes indices of the job of generation `generation` until none is left.
    void drain(uint32_t generation);
    // Waits a little, then sleeps, until a job after `generation` is posted
    // or the pool stops; false when it stops.
    bool awaitJob(uint32_t generation);

    const uint32_t threads_;
    std::vector<std::thread> workers_;
    // The posted job: its generation, index count and next index to hand
    // out in one word, so that a thread still busy with an earlier job can
    // never take an index of a later one.
    std::atomic<uint64_t> ticket_{0};
    std::atomic<const Task *> task_{nullptr};
    std::atomic<uint32_t> unfinished_{0};  // indices not yet done
    std::atomic<bool> stopping_{false};
    uint32_t generation_ = 0;  // of the last job posted (the posting thread's)
    // For sleeping between jobs and while the last indices finish.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
};

// The number of threads a session uses when its host chose none: the
// environment variable TAVI_THREADS (1 to 64) when it is set, else every
// core the system reports.
uint32_t defaultThreadCount();

// The largest thread count a session takes.
inline constexpr uint32_t kMaxThreads = 64;

}  // namespace tavi::video
