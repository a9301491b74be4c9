/*
 * Runs a numbered job over a fixed set of threads plus the caller. run publishes the task and a
 * packed ticket, then every thread, the caller included, claims indices by compare-exchange on the
 * ticket in drain. The caller then waits for unfinished_ to reach zero. Idle workers spin briefly
 * in awaitJob, then sleep on wake_; the destructor sets stopping_, wakes them and joins them.
 */
#include "video/worker_pool.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace tavi::video {
namespace {

// How long a thread keeps looking before it sleeps: a frame's jobs follow
// each other closely, and waking a sleeping thread costs more than this.
constexpr auto kSpin = std::chrono::microseconds(50);

void relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Spins until done() or kSpin has passed; true when done() held.
template <class Done>
bool spinUntil(const Done &done) {
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (int i = 1;; ++i) {
        if (done()) return true;
        if (i % 64 == 0 && std::chrono::steady_clock::now() > until) return false;
        relax();
    }
}

constexpr uint64_t ticket(uint32_t generation, uint32_t count, uint32_t next) {
    // Bits 44 and up hold the generation, bits 22 to 43 the count and bits 0 to 21 the next index.
    // drain increments only while next is below count, so t + 1 never carries into the count
    // field.
    return uint64_t{generation} << 44 | uint64_t{count} << 22 | next;
}
constexpr uint32_t generationOf(uint64_t t) {
    return static_cast<uint32_t>(t >> 44);
}
constexpr uint32_t countOf(uint64_t t) {
    return static_cast<uint32_t>(t >> 22) & 0x3FFFFF;
}
constexpr uint32_t nextOf(uint64_t t) {
    return static_cast<uint32_t>(t) & 0x3FFFFF;
}
constexpr uint32_t kLargestCount = 0x3FFFFF;
constexpr uint32_t kGenerations = 1u << 20;

}  // namespace

WorkerPool::WorkerPool(uint32_t threads) : threads_(std::clamp<uint32_t>(threads, 1, kMaxThreads)) {
    workers_.reserve(threads_ - 1);
    for (uint32_t i = 1; i < threads_; ++i) workers_.emplace_back([this] { workerLoop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_.store(true);
    }
    wake_.notify_all();
    for (std::thread &t : workers_) t.join();
}

void WorkerPool::run(uint32_t count, const std::function<void(uint32_t)> &task) {
    if (count == 0) return;
    // With no workers, a single index, or a count too large for the ticket's 22-bit field, the
    // caller runs every index in order itself.
    if (workers_.empty() || count == 1 || count > kLargestCount) {
        for (uint32_t i = 0; i < count; ++i) task(i);
        return;
    }
    // Wrapping at kGenerations keeps the generation within its 20 bits; workers only test it for
    // inequality.
    generation_ = (generation_ + 1) % kGenerations;
    // Both stores precede the release store of the ticket, so a worker that acquires the new
    // ticket also sees this task and count.
    task_.store(&task, std::memory_order_relaxed);
    unfinished_.store(count, std::memory_order_relaxed);
    {
        // Under the lock, so that a worker about to sleep sees the job.
        std::lock_guard<std::mutex> lock(mutex_);
        ticket_.store(ticket(generation_, count, 0), std::memory_order_release);
    }
    wake_.notify_all();
    // The caller claims indices too, then waits only for those that workers are still running.
    drain(generation_);
    const auto finished = [&] { return unfinished_.load(std::memory_order_acquire) == 0; };
    if (!spinUntil(finished)) {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, finished);
    }
}

void WorkerPool::drain(uint32_t generation) {
    uint64_t t = ticket_.load(std::memory_order_acquire);
    for (;;) {
        if (generationOf(t) != generation || nextOf(t) >= countOf(t)) return;
        // A failed exchange reloads t, so the generation and bounds are checked again before the
        // next try.
        if (!ticket_.compare_exchange_weak(t, t + 1, std::memory_order_acq_rel)) continue;
        // The job cannot end before this index is done, so task_ is its.
        (*task_.load(std::memory_order_acquire))(nextOf(t));
        // Whoever finishes the last index wakes the caller. Notifying under the lock keeps the
        // wake from falling between the caller's check and its wait.
        if (unfinished_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            std::lock_guard<std::mutex> lock(mutex_);
            done_.notify_all();
        }
        t = ticket_.load(std::memory_order_acquire);
    }
}

bool WorkerPool::awaitJob(uint32_t generation) {
    const auto posted = [&] {
        return stopping_.load(std::memory_order_acquire) ||
               generationOf(ticket_.load(std::memory_order_acquire)) != generation;
    };
    if (!spinUntil(posted)) {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, posted);
    }
    // A stopping pool returns false even when a new job was also posted.
    return !stopping_.load(std::memory_order_acquire);
}

void WorkerPool::workerLoop() {
    // Generation 0 matches the initial ticket, so a new worker waits for the first job, which has
    // generation 1.
    uint32_t seen = 0;
    while (awaitJob(seen)) {
        // seen is taken from the ticket as it is now, so the next awaitJob waits for a job after
        // this one.
        seen = generationOf(ticket_.load(std::memory_order_acquire));
        drain(seen);
    }
}

uint32_t defaultThreadCount() {
    if (const char *text = std::getenv("TAVI_THREADS")) {
        char *end = nullptr;
        const unsigned long n = std::strtoul(text, &end, 10);
        // The variable counts only when it is wholly a decimal number from 1 to kMaxThreads;
        // otherwise the core count is used, with 0 cores taken as 1.
        if (end != text && *end == '\0' && n >= 1 && n <= kMaxThreads)
            return static_cast<uint32_t>(n);
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<uint32_t>(cores == 0 ? 1 : cores, 1, kMaxThreads);
}

}  // namespace tavi::video
