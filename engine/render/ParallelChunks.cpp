#include "engine/render/ParallelChunks.h"

#include "engine/tasks/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace Engine {

namespace {

struct Job {
    std::atomic<int> next{0};    // the next chunk to take
    std::atomic<int> done{0};    // chunks finished
    std::atomic<int> helpers{0}; // posted helpers that have not returned yet
    int chunks = 0;
    void (*run)(void*, int) = nullptr;
    void* context = nullptr;

    void Work() {
        for (int c = next.fetch_add(1, std::memory_order_relaxed); c < chunks;
             c = next.fetch_add(1, std::memory_order_relaxed)) {
            run(context, c);
            done.fetch_add(1, std::memory_order_release);
        }
    }
};

// Jobs live for the process (never destroyed, not even at exit): a helper may still look at its
// job after the caller has returned.
Job& FreeJob() {
    static auto* jobs = new std::vector<std::unique_ptr<Job>>();
    for (auto& job : *jobs)
        if (job->helpers.load(std::memory_order_acquire) == 0)
            return *job;
    jobs->push_back(std::make_unique<Job>());
    return *jobs->back();
}

} // namespace

void ParallelChunks(int chunks, void (*run)(void* context, int chunk), void* context) {
    if (chunks <= 0)
        return;
    if (chunks == 1) {
        run(context, 0);
        return;
    }
    Job& job = FreeJob();
    job.chunks = chunks;
    job.run = run;
    job.context = context;
    job.done.store(0, std::memory_order_relaxed);
    job.next.store(0, std::memory_order_relaxed);
    auto& pool = ThreadPool::Instance();
    const int helpers = std::min(chunks - 1, static_cast<int>(pool.WorkerCount()));
    job.helpers.store(helpers, std::memory_order_release);
    for (int i = 0; i < helpers; ++i) {
        Job* posted = &job;
        pool.Post([posted] {
            posted->Work();
            posted->helpers.fetch_sub(1, std::memory_order_acq_rel);
        });
    }
    job.Work();
    // Every chunk is taken; the ones a helper took are running now.
    while (job.done.load(std::memory_order_acquire) < chunks)
        std::this_thread::yield();
}

} // namespace Engine
