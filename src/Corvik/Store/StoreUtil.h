// Corvik::Store::StoreUtil: the app-store region, answered by libCorvik through a callback.
#pragma once

#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace Corvik::Store {

// The state of one store-region query: written by the callback (Region and Status before Done).
struct RegionCtx {
    std::string Region;
    // -114514 until answered.
    std::int32_t Status = -114514;
    std::atomic<bool> Done{false};

    // Blocks until Done.
    void WaitDone();
    void MarkDone();

private:
    std::mutex mutex_;
    std::condition_variable doneChanged_;
};

// What the native side holds while a query is open (the callback's ctx): the query's context and
// the task it completes. The callback takes ownership of it.
struct RegionQuery {
    std::shared_ptr<RegionCtx> ctx = std::make_shared<RegionCtx>();
    Engine::TaskCompletionSource<std::string> completion;
};

// The store region ("und" when unknown: always on desktop, where no app store sells the game).
struct StoreUtil {
    // Starts a query; the task completes with the region once libCorvik answers (at once on
    // desktop). A negative start status throws std::runtime_error "fail to get store region".
    static Engine::Task<std::string> GetStoreRegionTask();
    // The region, blocking the calling thread until the answer.
    static std::string StoreRegion();
    // The callback libCorvik answers through; ctx is a RegionQuery made with new.
    static std::uint64_t GetStoreRegionCallback(std::int32_t status, void* ctx,
                                                const char* storeRegion) noexcept;

private:
    static std::shared_ptr<RegionCtx> Start(Engine::Task<std::string>* task);
};

} // namespace Corvik::Store
