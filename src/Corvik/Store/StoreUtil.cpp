// The app-store region through libCorvik's callback.
#include "src/Corvik/Store/StoreUtil.h"

#include "src/Corvik/Binding/BindingC.h"

#include <stdexcept>

namespace Corvik::Store {

// Asks libCorvik for the store region and hands the answer to a task or a blocked thread. Start
// gives the native side a heap-allocated RegionQuery, which the callback frees after filling the
// shared RegionCtx and completing the task. WaitDone tests Done before sleeping, so an answer that
// came early is not missed.
void RegionCtx::WaitDone() {
    std::unique_lock lock(mutex_);
    doneChanged_.wait(lock, [this] { return Done.load(std::memory_order_acquire); });
}

void RegionCtx::MarkDone() {
    {
        // Setting Done under the mutex keeps a waiter from missing the notification between its
        // test and its sleep.
        std::lock_guard lock(mutex_);
        Done.store(true, std::memory_order_release);
    }
    doneChanged_.notify_all();
}

std::uint64_t StoreUtil::GetStoreRegionCallback(std::int32_t status, void* ctx,
                                                const char* storeRegion) noexcept {
    // The callback owns the holder from here: exactly one answer comes per started query.
    std::unique_ptr<RegionQuery> holder(static_cast<RegionQuery*>(ctx));
    try {
        auto& query = *holder->ctx;
        // Status 0 with "US" gives "US"; status -5 or a null region gives "und".
        query.Region = status >= 0 && storeRegion != nullptr ? std::string(storeRegion) : std::string("und");
        query.Status = status;
        query.MarkDone();
        holder->completion.TrySetResult(query.Region);
    } catch (...) {
        holder->completion.TrySetException(std::current_exception());
    }
    return 0;
}

std::shared_ptr<RegionCtx> StoreUtil::Start(Engine::Task<std::string>* task) {
    auto holder = std::make_unique<RegionQuery>();
    auto ctx = holder->ctx;
    if (task != nullptr) {
        *task = holder->completion.Task();
    }
    // Released before the call because the callback may run inside it and delete the query.
    RegionQuery* raw = holder.release();
    const std::int64_t status =
        Binding::BindingC::StoreGetStoreRegion(raw, &StoreUtil::GetStoreRegionCallback);
    if (status < 0) {
        // No answer comes for a query that did not start.
        if (!ctx->Done.load(std::memory_order_acquire)) {
            delete raw;
        }
        throw std::runtime_error("fail to get store region");
    }
    return ctx;
}

Engine::Task<std::string> StoreUtil::GetStoreRegionTask() {
    Engine::Task<std::string> task;
    Start(&task);
    return task;
}

std::string StoreUtil::StoreRegion() {
    auto ctx = Start(nullptr);
    ctx->WaitDone();
    return ctx->Region;
}

} // namespace Corvik::Store
