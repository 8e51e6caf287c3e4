// Engine::ThreadPool: the fixed set of worker threads that runs file, network and decoding work.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

// A process-wide pool of worker threads fed from one first-in-first-out
// queue. Workers start on first use: hardware threads minus one (for the main
// thread), at least two. At exit the pool finishes the work already queued and
// joins its workers. Thread-safe.
class ThreadPool {
public:
    static ThreadPool& Instance();

    // Queues work for a worker. An exception escaping it is logged.
    void Post(std::function<void()> work);

    std::size_t WorkerCount() const { return workerCount_; }
    // True on one of this pool's workers.
    static bool IsWorkerThread();

    // Runs the queued work (and work it queues) to the end and joins the
    // workers; the next Post starts them again. Not from a worker thread.
    void Shutdown();

    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

private:
    ThreadPool();
    void StartLocked();
    void WorkerLoop();

    const std::size_t workerCount_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
    // Serialises Shutdown against restarts.
    std::mutex lifecycleMutex_;
};

} // namespace Engine
