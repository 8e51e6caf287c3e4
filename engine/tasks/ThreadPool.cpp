// Worker threads of the thread pool.
#include "engine/tasks/ThreadPool.h"

#include "engine/core/Log.h"
#include "engine/tasks/Task.h"

#include <algorithm>

namespace Engine {

namespace {
// Runs posted work on a fixed set of threads that share one locked queue. The first Post starts
// the workers under the same lock that guards the queue, and each worker takes one item at a time
// and runs it unlocked. Shutdown raises a stop flag, which ends a worker only once the queue is
// empty, then joins them all.
thread_local bool t_isWorker = false;
} // namespace

ThreadPool& ThreadPool::Instance() {
    static ThreadPool pool;
    return pool;
}

// With 8 hardware threads this gives 7 workers; with 2 the floor raises 1 to 2. A reported count
// of 0 (unknown) also gives 2, as the test keeps the unsigned subtraction from wrapping.
ThreadPool::ThreadPool()
    : workerCount_(std::max<std::size_t>(
          2, std::thread::hardware_concurrency() > 1 ? std::thread::hardware_concurrency() - 1 : 1)) {}

ThreadPool::~ThreadPool() {
    Shutdown();
}

bool ThreadPool::IsWorkerThread() {
    return t_isWorker;
}

void ThreadPool::Post(std::function<void()> work) {
    if (!work)
        throw std::invalid_argument("ThreadPool::Post needs work");
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
        if (workers_.empty())
            StartLocked();
    }
    wake_.notify_one();
}

void ThreadPool::StartLocked() {
    workers_.reserve(workerCount_);
    for (std::size_t i = 0; i < workerCount_; ++i)
        workers_.emplace_back([this] { WorkerLoop(); });
}

void ThreadPool::WorkerLoop() {
    t_isWorker = true;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return; // stopping, and nothing left to run
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        try {
            work();
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Write(LogType::Exception, "unknown exception in thread-pool work");
        }
        // Destroys the callable and its captures while unlocked, since a captured object's
        // destructor may itself call Post, which takes mutex_.
        work = nullptr;
        lock.lock();
    }
}

void ThreadPool::Shutdown() {
    if (t_isWorker)
        throw InvalidOperationException("ThreadPool::Shutdown cannot run on one of its workers");
    std::lock_guard lifecycle(lifecycleMutex_);
    {
        std::lock_guard lock(mutex_);
        if (workers_.empty())
            return;
        stopping_ = true;
    }
    // The workers stay listed while they drain, so a Post meanwhile queues
    // for them instead of starting more.
    wake_.notify_all();
    for (auto& worker : workers_)
        worker.join();
    // Taken only after the joins, because exiting workers need mutex_ themselves.
    std::lock_guard lock(mutex_);
    workers_.clear();
    stopping_ = false;
    // Work posted between the last worker's exit and now.
    if (!queue_.empty())
        StartLocked();
}

} // namespace Engine
